#!/usr/bin/env bash
# kestrune-batch --jobs 1 against the floor process (kestrune_floor_pages: bare
# libjpeg on a ready RGB buffer), both into /dev/shm, runs interleaved: prints
# each size's time per page (a run of COUNT pages less a run of one, so that
# starting the process stays out) and its ratio to the floor, as the median
# and the range over the runs.
#   bench/batch_floor.sh BUILD_DIR [RUNS] [COUNT] [SIZES...]
set -euo pipefail
build=$1
runs=${2:-5}
count=${3:-400}
shift $(($# < 3 ? $# : 3))
sizes=("$@")
[[ ${#sizes[@]} -eq 0 ]] && sizes=(512 768 1024)
batch=$build/src/cli/kestrune-batch
floor=$build/bench/kestrune_floor_pages
export QT_QPA_PLATFORM=offscreen
out=$(mktemp -d /dev/shm/kestrune-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

seconds() {  # runs "$@", prints its wall time in seconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000))e-6"
}
batch_run() { rm -f "$out"/*.jpg; seconds "$batch" --count "$1" --size "$2" --jobs 1 --seed 1 --out "$out"; }
floor_run() { seconds "$floor" "$2" "$1"; }

for size in "${sizes[@]}"; do
  ratios=() batches=() floors=()
  for ((run = 0; run < runs; run++)); do
    b1=$(batch_run 1 "$size"); f1=$(floor_run 1 "$size")
    bn=$(batch_run "$count" "$size"); fn=$(floor_run "$count" "$size")
    read -r b f r < <(python3 -c "b=($bn-$b1)/($count-1); f=($fn-$f1)/($count-1); print(b*1e3, f*1e3, b/f)")
    batches+=("$b") floors+=("$f") ratios+=("$r")
  done
  python3 - "$size" "${batches[*]}" "${floors[*]}" "${ratios[*]}" <<'PY'
import statistics, sys
size, b, f, r = sys.argv[1], *[list(map(float, a.split())) for a in sys.argv[2:]]
print(f"{size}: batch {statistics.median(b):.3f} ms/page, floor {statistics.median(f):.3f} ms/page, "
      f"ratio median {statistics.median(r):.3f} (min {min(r):.3f}, max {max(r):.3f}) over {len(r)} runs")
PY
done
