#!/usr/bin/env bash
# Installs the Debian packages that building and running need, builds the two
# programs alone (no tests, no benchmarks) in build-run/, installs them under
# PREFIX (default ~/.local) and starts Kestrune in the home directory, as a
# desktop menu does: with an empty Output Directory the pages land there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=$(realpath -m "${PREFIX:-$HOME/.local}")
build_dir=$root/build-run

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCH=OFF
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

echo "Installed kestrune and kestrune-batch in $prefix/bin (every file installed: $build_dir/install_manifest.txt)."
case ":$PATH:" in
  *":$prefix/bin:"*) ;;
  *) echo "$prefix/bin is not on PATH; to run the programs by name, add it:"
     echo "  export PATH=\"$prefix/bin:\$PATH\"    (for this shell; add the line to ~/.profile for every login)" ;;
esac

cd "$HOME"
exec "$prefix/bin/kestrune"
