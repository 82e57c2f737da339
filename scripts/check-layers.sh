#!/usr/bin/env bash
# Checks the direction the folders of src/ depend in (ARCHITECTURE.md): a file
# includes headers of its own folder and of the folders below it only, libjpeg
# only inside src/puzzle/jpeg, and no header includes, inside its folder, a
# header that includes it back. Prints each breach; exits 1 if there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../src"

# What each folder may include besides itself, as folder names under src/.
declare -A below=(
  [puzzle/errors]=""
  [puzzle/jpeg]="puzzle/errors"
  [puzzle]="puzzle/jpeg puzzle/errors"
  [lookalike]="puzzle puzzle/errors"
  [worksheets]="puzzle puzzle/errors"
  [player]="puzzle puzzle/errors"
  [batch]="puzzle puzzle/jpeg puzzle/errors lookalike worksheets player"
  [gui_support]="puzzle puzzle/errors"
  [mainform1/directory_chooser]="gui_support puzzle puzzle/errors"
  [mainform1]="mainform1/directory_chooser gui_support puzzle puzzle/jpeg puzzle/errors"
  [app]="mainform1 gui_support puzzle puzzle/errors"
)

status=0
breach() { echo "$1"; status=1; }

while IFS= read -r -d '' file; do
  folder=$(dirname "$file")
  [ -n "${below[$folder]+set}" ] || { breach "$file: its folder is not on the map"; continue; }
  while IFS= read -r header; do
    case "$header" in
      */*) target=$(dirname "$header") ;;
      *) continue ;;  # its own folder
    esac
    # One include style: the own folder's headers bare, every other by its path from src/.
    [ -f "$header" ] || { breach "$file includes $header, which is not a path from src/"; continue; }
    allowed=no
    for other in "$folder" ${below[$folder]}; do
      [ "$target" = "$other" ] && allowed=yes
    done
    [ $allowed = yes ] || breach "$file includes $header, which is not below $folder"
  done < <(sed -n 's/^#include "\(.*\)"/\1/p' "$file")
  if grep -q '^#include <jpeglib.h>' "$file" && [ "$folder" != puzzle/jpeg ]; then
    breach "$file includes libjpeg outside puzzle/jpeg"
  fi
done < <(find . \( -name '*.h' -o -name '*.cpp' \) -print0 | sed -z 's|^\./||')

# Inside a folder: a header that includes a header that includes it back.
while IFS= read -r -d '' header; do
  folder=$(dirname "$header")
  name=$(basename "$header")
  while IFS= read -r included; do
    [ -f "$folder/$included" ] || continue
    if grep -q "^#include \"$name\"" "$folder/$included"; then
      breach "$header and $folder/$included include each other"
    fi
  done < <(sed -n 's/^#include "\([^/]*\)"/\1/p' "$header")
done < <(find . -name '*.h' -print0 | sed -z 's|^\./||')

exit $status
