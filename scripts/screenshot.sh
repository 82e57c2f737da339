#!/usr/bin/env bash
# Re-makes docs/kestrune.png: builds and installs Kestrune into a temporary
# prefix, starts it on a private Xvfb, presses "Generate" at the default size
# and takes the window's picture. Usage: scripts/screenshot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$root/build}
caption='^Kestrune for PSP/JPEG - Ver1\.0$'

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Polls a command for up to ten seconds.
wait_for() {
  local tries
  for tries in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  echo "screenshot.sh: gave up waiting for: $*" >&2
  return 1
}

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build_dir"
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
mkdir -p "$work/home" "$work/runtime" "$work/pages"
chmod 700 "$work/runtime"

# Xvfb picks a free display and writes its number to the descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for test -s "$work/display"
export DISPLAY=:$(<"$work/display")

(cd "$work/pages" && exec env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  "$work/prefix/bin/kestrune") 2>"$work/kestrune.log" &
pids+=($!)
wait_for xdotool search --onlyvisible --name "$caption" >/dev/null
window=$(xdotool search --onlyvisible --name "$caption")

# "Generate" lies at 389,172 of the 435 × 363 design; the window may be scaled.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync --window "$window" $(((389 * WIDTH + 217) / 435)) $(((172 * HEIGHT + 181) / 363)) click 1
wait_for compgen -G "$work/pages/kestrune*.jpg" >/dev/null
sleep 0.5  # the preview repaints after the save

mkdir -p "$root/docs"
xwd -silent -id "$window" | convert xwd:- -strip -define png:exclude-chunks=date,time "$root/docs/kestrune.png"
echo "wrote docs/kestrune.png (${WIDTH}x${HEIGHT})"
