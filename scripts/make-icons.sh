#!/usr/bin/env bash
# Renders the program icon (resources/icon.xpm) as the PNGs of the icon theme:
# resources/icons/kestrune-<size>.png. Re-run after changing the icon. No sizes
# below the drawing's own 32: its rings would blur into grey; desktops scale
# the larger ones down.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source_icon=$root/resources/icon.xpm
out=$root/resources/icons
mkdir -p "$out"
rm -f "$out"/kestrune-*.png
for size in 32 48 64 128 256; do
  # Whole multiples keep the marks crisp; other sizes average the pixels.
  if (( size % 32 == 0 )); then filter=point; else filter=box; fi
  convert "$source_icon" -filter "$filter" -resize "${size}x${size}" \
    -strip -define png:exclude-chunks=date,time "$out/kestrune-$size.png"
done
