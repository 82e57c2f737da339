#!/bin/bash
# Runs each mode of kestrune-batch, and the window, under address-space
# limits (prlimit --as) and sorts every run's end: the right result with
# status 0 ("ok"), "out of memory" with status 1 ("oom"), the dynamic loader
# failing before main ("noload", the system's), the window still up after a
# while ("up") or ended saying it could not start its threads ("threads"), or
# a fault: a signal, a wrong result with status 0, another
# message or status. Prints a table, mode by limit, and exits 1 on any fault.
#
# memory_sweep.sh BATCH WINDOW [--from MiB] [--to MiB] [--step MiB]
#                 [--sample N] [--seed S] [--jobs J] [--modes "a b ..."]
# --sample N runs N limits of each mode drawn at random (from --seed) of the
# range's steps instead of all of them.
set -u

batch=$1
window=$2
shift 2
from=60
to=1024
step=4
sample=0
seed=$RANDOM
jobs=$(nproc)
modes="pages answers png pdf html list-pairs difficulty file window"
while [ $# -gt 0 ]; do
  case $1 in
    --from) from=$2 ;;
    --to) to=$2 ;;
    --step) step=$2 ;;
    --sample) sample=$2 ;;
    --seed) seed=$2 ;;
    --jobs) jobs=$2 ;;
    --modes) modes=$2 ;;
    *) echo "memory_sweep.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# 64 MiB of kana lines: the file of characters at its largest.
printf 'ぬめあおいうえかきくけこ\n%.0s' $(seq 1 2048) > "$work/piece.txt"
for _ in $(seq 1 "$((64 * 1024 * 1024 / $(stat -c %s "$work/piece.txt")))"); do cat "$work/piece.txt"; done > "$work/chars.txt"

arguments() {
  case $1 in
    pages) echo "--count 6 --seed 7 --out o --key k.csv" ;;
    answers) echo "--count 6 --seed 7 --out o --key k.csv --answers" ;;
    png) echo "--count 6 --seed 7 --out o --key k.csv --format png" ;;
    pdf) echo "--count 6 --seed 7 --pdf x.pdf --key k.csv" ;;
    html) echo "--count 6 --seed 7 --html h" ;;
    list-pairs) echo "--list-pairs --from kanji --top 20" ;;
    difficulty) echo "--count 4 --seed 7 --difficulty hard --from kanji --out o --key k.csv" ;;
    file) echo "--list-pairs --from @$work/chars.txt --top 10" ;;
  esac
}

# What a run made, without its seconds: each file's name and bytes, and
# standard output. The player's digest is of its key, which holds the seconds.
digest() {
  (
    cd "$1" || exit
    find . -type f ! -name err -print | LC_ALL=C sort | while read -r file; do
      echo "$file" | sed -E 's/[0-9]{10}/SECOND/g'
      sed -E 's/[0-9]{10}-/SECOND-/g; s/^\/CreationDate .*//; s/data-digest="[0-9a-f]*"/data-digest/' "$file" | sha256sum
    done
  ) | sha256sum | cut -c1-16
}

# Runs one mode in a fresh folder under `limit` MiB (0: none); prints how it ended.
run() {
  local mode=$1 limit=$2 dir
  dir=$(mktemp -d "$work/run.XXXXXX")
  local wrap=()
  [ "$limit" -gt 0 ] && wrap=(prlimit --as=$((limit * 1024 * 1024)))
  local status
  if [ "$mode" = window ]; then
    (cd "$dir" && QT_QPA_PLATFORM=offscreen exec "${wrap[@]}" "$window" > out 2> err) &
    local pid=$!
    for _ in $(seq 1 30); do
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2> /dev/null; then
      kill "$pid"
      wait "$pid" 2> /dev/null
      echo up
      rm -rf "$dir"
      return
    fi
    wait "$pid"
    status=$?
  else
    # shellcheck disable=SC2046
    (cd "$dir" && exec "${wrap[@]}" "$batch" $(arguments "$mode") > out 2> err)
    status=$?
  fi
  local err
  err=$(cat "$dir/err")
  if [ "$status" -eq 0 ]; then
    if [ "$mode" = window ] || [ "$(digest "$dir")" = "$(cat "$work/reference.$mode")" ]; then
      echo ok
    else
      echo WRONG
      cp -r "$dir" "$work/../wrong.$mode.$limit.$$" 2> /dev/null
    fi
  elif [ "$status" -eq 1 ] && [ "$err" = "kestrune-batch: out of memory" ]; then
    echo oom
  elif [ "$mode" = window ] && [ "$status" -eq 1 ] && [ "$err" = "メモリが足りません" ]; then
    echo oom  # the window's own words for it
  elif [ "$mode" = window ] && [ "$status" -eq 1 ] && [[ $err == "QThread::start: Thread creation error"* ]]; then
    echo threads  # no room for a thread's stack, said by Qt, and the window ends
  elif [ "$status" -eq 127 ] && [[ $err == *"error while loading shared libraries"* ]]; then
    echo noload
  elif [ "$status" -gt 128 ]; then
    echo "SIG$((status - 128))"
  else
    err=${err//$'\n'/|}
    echo "exit$status:${err// /_}" | cut -c1-90
  fi
  rm -rf "$dir"
}

echo "seed $seed"
limits=$(seq "$from" "$step" "$to")
for mode in $modes; do
  if [ "$mode" != window ]; then
    dir=$(mktemp -d "$work/run.XXXXXX")
    # shellcheck disable=SC2046
    (cd "$dir" && "$batch" $(arguments "$mode") > out 2> err) || { echo "unlimited $mode failed" >&2; exit 2; }
    digest "$dir" > "$work/reference.$mode"
    rm -rf "$dir"
  fi
done

export -f run digest arguments
export batch window work
tasks=$work/tasks
for mode in $modes; do
  if [ "$sample" -gt 0 ]; then
    echo "$limits" | shuf -n "$sample" --random-source=<(yes "$seed$mode")
  else
    echo "$limits"
  fi | while read -r limit; do echo "$mode $limit"; done
done > "$tasks"

# Each line of results: mode limit end.
xargs -P "$jobs" -L 1 bash -c 'echo "$0 $1 $(run "$0" "$1")"' < "$tasks" | LC_ALL=C sort -k1,1 -k2,2n > "$work/results"

faults=0
printf '%-11s' mode
printf ' %s' ok oom noload up threads faults
echo
for mode in $modes; do
  line=$(grep "^$mode " "$work/results")
  count() { echo "$line" | awk -v e="$1" '$3 == e' | wc -l; }
  bad=$(echo "$line" | awk '$3 != "ok" && $3 != "oom" && $3 != "noload" && $3 != "up" && $3 != "threads"')
  printf '%-11s %s %s %s %s %s %s\n' "$mode" "$(count ok)" "$(count oom)" "$(count noload)" "$(count up)" \
    "$(count threads)" \
    "$( [ -n "$bad" ] && echo "$bad" | awk '{printf "%s@%s ", $3, $2}' || echo 0)"
  [ -n "$bad" ] && faults=1
  # The limits at which each kind of end was seen, as ranges.
  echo "$line" | awk '{ if ($3 != last) { if (last != "") printf "%s %s-%s; ", last, first, prev; first = $2; last = $3 } prev = $2 }
                      END { if (last != "") printf "%s %s-%s\n", last, first, prev }' | sed 's/^/            /'
done
exit $faults
