#!/usr/bin/env bash
# Checks the direction the folders of src/ depend in, as the table of
# ARCHITECTURE.md gives it (between its "layers" markers): a file includes its
# own folder's headers bare and the headers of the folders its folder reaches
# through the table by their path from src/, in quotes; libjpeg's headers only
# in src/jpeg, libpng's only in src/png; and inside a folder no two files'
# units (a header and its source) include each other, however long the loop.
# Prints each breach; exits 1 if there is one.
# Usage: scripts/check-layers.sh [ROOT]   (ROOT: the project's root, by default this script's)
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root/src"

status=0
breach() { echo "$1"; status=1; }

# The table: "| `folder` | `other`, `other` |" rows between the markers.
declare -A uses=()
while IFS='|' read -r _ folder used _; do
  folder=$(tr -d '` ' <<<"$folder")
  [ -n "$folder" ] || continue
  uses[$folder]=$(tr -d '`—' <<<"$used" | tr ',' ' ')
done < <(sed -n '/<!-- layers -->/,/<!-- \/layers -->/p' "$root/ARCHITECTURE.md" | grep '^| `')
[ ${#uses[@]} -gt 0 ] || { echo "ARCHITECTURE.md has no layers table"; exit 1; }

# The table itself names only its own folders and points one way.
table_edges=""
for folder in "${!uses[@]}"; do
  for other in ${uses[$folder]}; do
    [ -n "${uses[$other]+set}" ] || breach "ARCHITECTURE.md: $folder uses $other, which is not in the table"
    table_edges+="$folder $other"$'\n'
  done
done
if [ -n "$table_edges" ] && ! tsort <<<"$table_edges" >/dev/null 2>&1; then
  breach "ARCHITECTURE.md: the layers table has a loop"
fi

# Every folder a folder reaches through the table, itself included.
declare -A reach=()
reachable() {
  local folder=$1 seen=" $1 " next
  local -a todo=($1)
  while [ ${#todo[@]} -gt 0 ]; do
    next=${todo[0]}
    todo=("${todo[@]:1}")
    for other in ${uses[$next]-}; do
      case "$seen" in *" $other "*) ;; *) seen+="$other "; todo+=("$other") ;; esac
    done
  done
  echo "$seen"
}
for folder in "${!uses[@]}"; do reach[$folder]=$(reachable "$folder"); done

# The first part of a path that names a folder of src/: a project header.
is_project_path() { [ -d "${1%%/*}" ] && [ "${1%%/*}" != "$1" ]; }

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"]'
files=$(find . \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort)
for file in $files; do
  folder=${file%/*}
  [ -n "${uses[$folder]+set}" ] || breach "$file: its folder is not in the layers table"
done
# Every include line of every file, read in one pass: "file:line".
while IFS= read -r found; do
  file=${found%%:*}
  line=${found#*:}
  folder=${file%/*}
  [ -n "${uses[$folder]+set}" ] || continue
  [[ $line =~ $include_line ]] || continue
  bracket=${BASH_REMATCH[1]}
  header=${BASH_REMATCH[2]}
  case "$header" in
    jpeglib.h | jerror.h | jconfig.h | jmorecfg.h | turbojpeg.h | */jpeglib.h | */jerror.h)
      [ "$folder" = jpeg ] || breach "$file includes libjpeg's $header outside jpeg"
      continue ;;
    png.h | pngconf.h | pnglibconf.h | libpng*/*)
      [ "$folder" = png ] || breach "$file includes libpng's $header outside png"
      continue ;;
  esac
  if [ "$bracket" = '<' ]; then
    [[ $header == */* && -d ${header%%/*} ]] && breach "$file includes $header in angle brackets, as if it were a library's"
    continue
  fi
  [[ $line =~ ^#include\ \" ]] || breach "$file spells an include otherwise than '#include \"...\"': $line"
  if [[ $header != */* ]]; then
    [ -f "$folder/$header" ] || breach "$file includes $header, which is not in its folder"
    continue
  fi
  [ -f "$header" ] || { breach "$file includes $header, which is not a path from src/"; continue; }
  target=${header%/*}
  [ "$target" != "$folder" ] || { breach "$file includes its own folder's $header by its path"; continue; }
  case "${reach[$folder]}" in
    *" $target "*) ;;
    *) breach "$file includes $header, but $folder does not use $target" ;;
  esac
done < <(grep -HE "$include_pattern" $files || true)

# Inside a folder: a file's unit (its name without .h or .cpp) uses the unit
# of each header of the folder it includes; tsort reports a loop among them.
for folder in "${!uses[@]}"; do
  [ -d "$folder" ] || continue
  edges=$(for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -f "$file" ] || continue
    unit=$(basename "${file%.*}")
    grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+"' "$file" | sed -E 's/.*"([^"]*)".*/\1/' | while read -r header; do
      [ -f "$folder/$header" ] && [ "${header%.h}" != "$unit" ] && echo "$unit ${header%.h}"
    done
  done || true)
  [ -n "$edges" ] || continue
  if ! loop=$(tsort <<<"$edges" 2>&1 >/dev/null) || [ -n "$loop" ]; then
    breach "$folder: files include each other in a loop: $(grep -v 'input contains a loop' <<<"$loop" | sed 's/^tsort: //' | tr '\n' ' ')"
  fi
done

exit $status
