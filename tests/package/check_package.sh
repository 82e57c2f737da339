#!/usr/bin/env bash
# Makes the Debian package from the source tree with scripts/package.sh and
# checks it: its name and fields, its Depends, that it holds exactly what
# `cmake --install` installs from the same build (under /usr, manual pages
# compressed), that its AppStream data points at files it holds, and that
# lintian finds no error.
# Usage: check_package.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
source_dir=$1
work=$2
version=$3

rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$source_dir/scripts/package.sh" "$work/build"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

deb=$work/kestrune_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb; made: $(ls "$work")" >&2; exit 1; }

for field in Package=kestrune Version="$version" Section=graphics; do
  value=$(dpkg-deb -f "$deb" "${field%%=*}")
  [ "$value" = "${field#*=}" ] || fail "${field%%=*} is '$value', not '${field#*=}'"
done

# Computed from the programs' libraries, plus the fonts they draw with.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo fonts-unifont fonts-ipafont-gothic; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends has no $package: $depends"
done

# Every file `cmake --install` installs, and nothing else.
cmake --install "$work/build" --prefix "$work/stage" >/dev/null
sed -e "s|^$work/stage/|/usr/|" -e 's|/share/man/man[1-9]/.*\.[1-9]$|&.gz|' "$work/build/install_manifest.txt" |
  sort >installed.txt
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >packed.txt
diff -u installed.txt packed.txt >&2 || fail "the package does not hold what cmake --install installs"
for path in /usr/bin/kestrune /usr/bin/kestrune-batch /usr/share/applications/kestrune.desktop \
  /usr/share/icons/hicolor/48x48/apps/kestrune.png /usr/share/metainfo/io.github.kestrune.Kestrune.metainfo.xml \
  /usr/share/doc/kestrune/copyright; do
  grep -qxF "$path" packed.txt || fail "the package has no $path"
done

dpkg-deb -x "$deb" tree
appstreamcli validate-tree --no-net tree >&2 || fail "AppStream finds faults in the installed tree"

lintian --fail-on error "$deb" >&2 || fail "lintian finds errors"
exit "$failed"
