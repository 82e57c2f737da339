#!/usr/bin/env bash
# Installs what is missing, builds, installs under PREFIX (default ~/.local) and starts Kestrune.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${PREFIX:-$HOME/.local}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
cmake --install "$root/build" --prefix "$prefix" >/dev/null
exec "$prefix/bin/kestrune"
