#!/usr/bin/env bash
# Re-makes the README's worksheet pictures from real PDFs: builds
# kestrune-batch, makes eight seeded puzzles as worksheets on A4 and renders
# the first puzzle sheet and the answer sheet with pdftoppm into docs/; then
# the first puzzle sheet of kanji drawn in IPA Mincho, the printed-looking font.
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
XDG_RUNTIME_DIR=$work "$build_dir/src/cli/kestrune-batch" \
  --pdf "$work/sheets.pdf" --count 8 --seed 42 --paper a4
mkdir -p "$root/docs"
pdftoppm -png -r "$dpi" -singlefile -f 1 -l 1 "$work/sheets.pdf" "$root/docs/worksheet-puzzle"
pdftoppm -png -r "$dpi" -singlefile -f 9 -l 9 "$work/sheets.pdf" "$root/docs/worksheet-answers"
XDG_RUNTIME_DIR=$work "$build_dir/src/cli/kestrune-batch" \
  --pdf "$work/mincho.pdf" --count 1 --seed 42 --paper a4 --pair ro-kiri --font IPAMincho --glyph-size 24 \
  --title "漢字ドリル" --no-answer-sheets
pdftoppm -png -r "$dpi" -singlefile -f 1 -l 1 "$work/mincho.pdf" "$root/docs/worksheet-mincho"
echo "wrote docs/worksheet-puzzle.png, docs/worksheet-answers.png and docs/worksheet-mincho.png"
