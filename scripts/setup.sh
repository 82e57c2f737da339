#!/usr/bin/env bash
# Installs the missing Debian packages of scripts/packages.txt (building and
# running), with --package also of scripts/package-packages.txt (making the
# Debian package), and with --tests of both and scripts/test-packages.txt (a
# test makes the package). Says what it
# installs and prints nothing when everything is there. Uses sudo when not
# root; without sudo it prints the command to run as root and stops. Needs the
# package archive only when something is missing.
# Usage: scripts/setup.sh [--tests | --package]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

lists=("$here/packages.txt")
case "${1-}" in
  '') ;;
  --tests) lists+=("$here/test-packages.txt" "$here/package-packages.txt") ;;
  --package) lists+=("$here/package-packages.txt") ;;
  *) echo "usage: scripts/setup.sh [--tests | --package]" >&2; exit 2 ;;
esac

# What installed packages provide counts as there: NodeSource's nodejs, say,
# brings its own npm.
provided=$(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' |
  awk -F'|' '$1 ~ /^ii/ { print $2 }' | tr ',' '\n' | sed 's/ *(.*//; s/^ *//')

missing=()
while read -r package; do
  case "$package" in ''|'#'*) continue ;; esac
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || grep -qxF "$package" <<<"$provided" || missing+=("$package")
done < <(cat "${lists[@]}")

[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Installing needs root, and sudo is not installed. Run this as root (su asks for root's password), then run this script again:" >&2
    echo "  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
  echo "Installing needs root: sudo may ask for your password." >&2
fi
echo "Installing with their dependencies: ${missing[*]}" >&2

# Another apt-get (an automatic update, a second set-up) may hold the lock:
# wait for it rather than fail.
lock_wait_seconds=600
run_apt_get() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C \
    apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" "$@"
}

# The lock timeout covers dpkg's lock only, not the package lists' that update
# takes: that one is tried again while someone else holds it.
deadline=$((SECONDS + lock_wait_seconds))
until output=$(run_apt_get -qq update 2>&1); do
  if [[ $output != *"Could not get lock"* ]] || ((SECONDS >= deadline)); then
    printf '%s\n' "$output" >&2
    exit 1
  fi
  [ -n "${told_waiting-}" ] || echo "Waiting for another apt-get to release the package lists..." >&2
  told_waiting=1
  sleep 3
done
[ -z "$output" ] || printf '%s\n' "$output" >&2

run_apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "Installed: ${missing[*]}" >&2
