#!/usr/bin/env bash
# Re-makes docs/player-phone.png, the README's picture of the puzzle player
# on a phone, with the built kestrune-batch and Debian's chromium.
# Usage: scripts/player-picture.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/tests/player/package.json" "$root/tests/player/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
"$build/src/cli/kestrune-batch" --html "$work/play" --count 5 --size 768 --pair ro-kiri --seed 42 \
  --title "漢字ドリル" 2>/dev/null
NODE_PATH="$work/node_modules" node "$root/scripts/player-picture.js" "$work/play/index.html" \
  "$root/docs/player-phone.png" "$(mktemp -d "$work/profile-XXXXXX")"
echo "made docs/player-phone.png"
