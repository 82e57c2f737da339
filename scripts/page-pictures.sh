#!/usr/bin/env bash
# Re-makes the README's phone-shaped page and its answer page: builds
# kestrune-batch and writes one seeded 540 x 960 PNG page of 露/霧 at 32
# pixels with its answer page into docs/, exactly as the batch makes them.
# Usage: scripts/page-pictures.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$root/build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target kestrune-batch --parallel "$(nproc)" >/dev/null
XDG_RUNTIME_DIR=$work "$build_dir/src/cli/kestrune-batch" --out "$work/pages" --seed 42 --size 540x960 \
  --pair ro-kiri --glyph-size 32 --format png --answers
mkdir -p "$root/docs"
cp "$work"/pages/kestrune*[0-9].png "$root/docs/phone-page.png"
cp "$work"/pages/kestrune*-answer.png "$root/docs/phone-page-answer.png"
echo "wrote docs/phone-page.png and docs/phone-page-answer.png"
