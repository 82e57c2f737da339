#!/usr/bin/env bash
# Re-makes the README's pictures of the puzzle player in Japanese, on a phone
# upright (docs/player-phone.png), on its side (docs/player-phone-side.png)
# and on a desktop (docs/player-desktop.png), with the built kestrune-batch
# and Debian's chromium, the browser the tests drive.
# Usage: scripts/player-picture.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/tests/player/package.json" "$root/tests/player/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
"$build/src/cli/kestrune-batch" --html "$work/play" --count 5 --size 768 --pair ro-kiri --seed 42 \
  --labels ja --title "漢字ドリル" --quiet
NODE_PATH="$work/node_modules" node "$root/scripts/player-picture.js" "$work/play/index.html" "$root/docs" \
  "$(mktemp -d "$work/profile-XXXXXX")"
echo "made docs/player-phone.png, docs/player-phone-side.png and docs/player-desktop.png"
