#!/usr/bin/env bash
# Builds everything (tests and benchmarks too) in every build type with GCC and
# with Clang, warnings as errors: what a user or packager may build must be
# clean with both. Run it after a compiler or flag change; it does not run the
# tests. Usage: scripts/check-build-types.sh [WORK_DIR]  (default: build-types/)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:-$root/build-types}
"$root/scripts/setup.sh" --tests

for compiler in gcc:g++ clang:clang++; do
  for type in Debug Release RelWithDebInfo MinSizeRel; do
    echo "== ${compiler%%:*} $type"
    "$root/scripts/build.sh" "$work/${compiler%%:*}-$type" -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_C_COMPILER="${compiler%%:*}" -DCMAKE_CXX_COMPILER="${compiler##*:}" \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  done
done
echo "every build type is clean with GCC and Clang"
