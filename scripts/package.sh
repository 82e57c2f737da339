#!/usr/bin/env bash
# Makes the Debian package kestrune_VERSION_ARCH.deb in the current directory:
# installs what building and packaging need, builds the two programs alone
# (Release, no tests, no benchmarks) in BUILD_DIR (default build-package/) and
# packs what `cmake --install` installs there, under /usr.
# Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$root/build-package}")

"$root/scripts/setup.sh" --package
# Debian's hardening, as the archive's packages are built with it.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
"$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_BUILD_TESTS=OFF \
  -DKESTRUNE_BUILD_BENCH=OFF -DKESTRUNE_DEBIAN_PACKAGE=ON \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
# cpack's -B keeps its staging tree in the build tree, not here.
(cd "$build_dir" && cpack -G DEB -B "$build_dir/package" >/dev/null)
package=$(cd "$build_dir/package" && ls -- *.deb)
cp -- "$build_dir/package/$package" .
echo "Made $PWD/$package"
