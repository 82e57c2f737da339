#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"

jobs=$(nproc)
"$root/scripts/build.sh" "$root/build"
cmake --install "$root/build" --prefix "$root/build/stage" >/dev/null
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs")
