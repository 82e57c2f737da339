#!/usr/bin/env bash
# Plants each kind of breach of the layers in a copy of the tree and checks
# that scripts/check-layers.sh fails on it, naming the file, while the copy
# as it is passes.
# Usage: check_layers_test.sh PROJECT_ROOT
set -euo pipefail
project=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the tree in "$work/$1".
fresh_copy() {
  mkdir -p "$work/$1/scripts"
  cp -r "$project/src" "$work/$1/src"
  cp "$project/ARCHITECTURE.md" "$work/$1/"
  cp "$project/scripts/check-layers.sh" "$work/$1/scripts/"
}

# Each case in a copy of its own, all at once; each writes its verdict to
# "$work/$1.verdict" as "ok: ..." or "FAIL: ...".
fresh_copy as-is
if ! out=$(bash "$work/as-is/scripts/check-layers.sh" "$work/as-is" 2>&1); then
  echo "FAIL: the tree as it is does not pass: $out" >"$work/as-is.verdict"
else
  echo "ok: the tree as it is" >"$work/as-is.verdict"
fi

# name | file under src/ | what to do to it ("append LINE" or a command run in src/) | what the message names
cases=(
  "a project header in angle brackets|puzzle/csv.cpp|append #include <batch/batch_plan.h>|puzzle/csv.cpp"
  "an upward include|batch/answer_key.cpp|append #include \"cli/option_table.h\"|batch/answer_key.cpp"
  "a sideways include|lookalike/pair_list.cpp|append #include \"worksheets/paper.h\"|lookalike/pair_list.cpp"
  "an include with two spaces|puzzle/csv.cpp|append #include  \"errors/error.h\"|puzzle/csv.cpp"
  "an include with a space after the hash|puzzle/csv.cpp|append # include \"errors/error.h\"|puzzle/csv.cpp"
  "jpeglib.h outside jpeg|png/png_encoder.cpp|append #include <jpeglib.h>|png/png_encoder.cpp"
  "jerror.h outside jpeg|puzzle/csv.cpp|append #include <jerror.h>|puzzle/csv.cpp"
  "png.h outside png|worksheets/paper.cpp|append #include <png.h>|worksheets/paper.cpp"
  "libpng16/png.h outside png|batch/page_files.cpp|append #include <libpng16/png.h>|batch/page_files.cpp"
  "an own header by its path|puzzle/csv.cpp|append #include \"puzzle/csv.h\"|puzzle/csv.cpp"
  "another folder's header bare|puzzle/csv.cpp|append #include \"safe_file.h\"|puzzle/csv.cpp"
  "a path that is not from src|puzzle/csv.cpp|append #include \"../files/safe_file.h\"|puzzle/csv.cpp"
  "a folder not in the table|extras/stray.cpp|append #include \"errors/error.h\"|extras/stray.cpp"
  "two headers including each other|puzzle/csv.h|append #include \"named_entry.h\"|puzzle"
  "a loop through sources|batch/tier_order.cpp|append #include \"page_pairs.h\"|batch"
)
plant() {
  local tree=$1 name=$2 file=$3 action=$4 names=$5
  fresh_copy "$tree"
  mkdir -p "$work/$tree/src/$(dirname "$file")"
  printf '%s\n' "${action#append }" >>"$work/$tree/src/$file"
  # The loops need their other half.
  case "$name" in
    "two headers including each other") echo '#include "csv.h"' >>"$work/$tree/src/puzzle/named_entry.h" ;;
  esac
  if out=$(bash "$work/$tree/scripts/check-layers.sh" "$work/$tree" 2>&1); then
    echo "FAIL: $name: the check passed"
  elif [[ $out != *"$names"* ]]; then
    echo "FAIL: $name: the message does not name $names: $out"
  else
    echo "ok: $name"
  fi >"$work/$tree.verdict"
}

case_number=0
for row in "${cases[@]}"; do
  IFS='|' read -r name file action names <<<"$row"
  case_number=$((case_number + 1))
  plant "case$case_number" "$name" "$file" "$action" "$names" &
done

# A loop in the table itself.
(
  fresh_copy table-loop
  sed -i 's/^| `errors` | — |$/| `errors` | `app` |/' "$work/table-loop/ARCHITECTURE.md"
  if bash "$work/table-loop/scripts/check-layers.sh" "$work/table-loop" >/dev/null 2>&1; then
    echo "FAIL: a loop in the table: the check passed"
  else
    echo "ok: a loop in the table"
  fi >"$work/table-loop.verdict"
) &
wait

cat "$work"/*.verdict
verdicts=$(cat "$work"/*.verdict | wc -l)
failures=$(cat "$work"/*.verdict | grep -c '^FAIL' || true)
[ "$verdicts" -eq $((${#cases[@]} + 2)) ] || { echo "FAIL: $verdicts verdicts for $((${#cases[@]} + 2)) cases"; failures=$((failures + 1)); }
echo "$((verdicts - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
