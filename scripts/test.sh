#!/usr/bin/env bash
# Installs what is missing (with the test packages), builds, and runs every
# test: once in the normal build (Release, the optimiser's warnings included),
# once built with AddressSanitizer and UndefinedBehaviorSanitizer; the
# project's own sources must also keep the folders' layers and pass clang-tidy
# and clang-format. Warnings are errors here.
#
# scripts/test.sh --quick is the inner loop: the layer check, the normal build
# and the tests of every area but the slow ones (faults through the real
# programs, end-to-end under X, the browser and the package); no clang-tidy,
# no clang-format, no sanitizer build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case "${1-}" in
  '') quick=false ;;
  --quick) quick=true ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh" --tests
# Font caches up to date before the tests: a test under a memory limit must not
# be the one fontconfig makes them in.
fc-cache
jobs=$(nproc)

echo "== the folders' layers"
"$root/scripts/check-layers.sh"

echo "== normal build"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
if $quick; then
  (cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --label-exclude '^(faults|e2e|browser|package)$')
  exit 0
fi
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs")

echo "== clang-format"
(cd "$root" && find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run -Werror)

echo "== clang-tidy on src/"
run-clang-tidy -quiet -p "$root/build" -j "$jobs" "$root/src/" >"$root/build/clang-tidy.log" 2>&1 ||
  { grep -E "(error|warning):" "$root/build/clang-tidy.log"; exit 1; }

echo "== sanitizer build"
"$root/scripts/build.sh" "$root/build-sanitize" -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BUILD_BENCH=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-sanitize" && ctest --output-on-failure --parallel "$jobs")
