#!/usr/bin/env bash
# Re-makes the README's two worksheet pictures from a real PDF: builds
# kestrune-batch, makes eight seeded puzzles as worksheets on A4 and renders
# the first puzzle sheet and the answer sheet with pdftoppm into docs/.
# Usage: scripts/worksheet-pictures.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$root/build}
dpi=100

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$root/scripts/setup.sh" --tests
cmake -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target kestrune-batch --parallel "$(nproc)" >/dev/null
XDG_RUNTIME_DIR=$work "$build_dir/src/batch/kestrune-batch" \
  --pdf "$work/sheets.pdf" --count 8 --seed 42 --paper a4
mkdir -p "$root/docs"
pdftoppm -png -r "$dpi" -singlefile -f 1 -l 1 "$work/sheets.pdf" "$root/docs/worksheet-puzzle"
pdftoppm -png -r "$dpi" -singlefile -f 9 -l 9 "$work/sheets.pdf" "$root/docs/worksheet-answers"
echo "wrote docs/worksheet-puzzle.png and docs/worksheet-answers.png"
