#!/usr/bin/env bash
# Re-makes docs/kestrune.png: builds and installs Kestrune into a temporary
# prefix, then the end-to-end harness starts it on a private Xvfb under the
# jwm window manager, presses "Generate" at the default size and takes the
# picture of the window with its frame.
# Usage: scripts/screenshot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$root/build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$root/scripts/setup.sh" --tests
"$root/scripts/build.sh" "$build_dir"
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
mkdir -p "$root/docs"
"$build_dir/tests/e2e/e2e_screenshot" "$work/prefix" "$root/docs/kestrune.png"
echo "wrote docs/kestrune.png"
