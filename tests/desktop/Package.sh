#!/bin/sh
# Builds the Debian package from the build folder with cpack, checks its
# control fields and its contents, and runs lintian over it: any error fails,
# warnings and remarks are shown.
# Usage: Package.sh BUILD_DIR VERSION
set -eu
Build=$1
Version=$2
Out=$(mktemp -d)
trap 'rm -rf "$Out"' EXIT
Failed=0

fail() { echo "FAILED: $*"; Failed=1; }

cpack -G DEB --config "$Build/CPackConfig.cmake" -B "$Out" >"$Out/cpack.log" 2>&1 ||
  { cat "$Out/cpack.log"; exit 1; }
Deb=$Out/korvane_${Version}_amd64.deb
[ -f "$Deb" ] || { ls "$Out"; fail "no $Deb"; exit 1; }

field() { dpkg-deb --field "$Deb" "$1"; }
echo "Control fields:"
dpkg-deb --field "$Deb" Package Version Architecture Maintainer Depends Section
[ "$(field Package)" = korvane ] || fail "Package"
[ "$(field Version)" = "$Version" ] || fail "Version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture"
field Maintainer | grep -q '^Korvane developers <.*@.*>$' || fail "Maintainer"
# dpkg-shlibdeps finds the libraries the programs are linked with.
for Library in libc6 libstdc++6 zlib1g libqt6widgets6 libqt6multimedia6; do
  field Depends | grep -q "\b$Library\b" || fail "Depends lacks $Library"
done
[ "$(field Description | head -1)" = "turns a spiral sound picture back into sound" ] ||
  fail "Description's synopsis"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no extended Description"

Contents=$(dpkg-deb --contents "$Deb" | awk '{print $6}')
for Path in \
    usr/bin/korvane usr/bin/korvane-decode usr/bin/korvane-encode \
    usr/share/applications/invalid.korvane.Korvane.desktop \
    usr/share/metainfo/invalid.korvane.Korvane.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/korvane.svg \
    usr/share/icons/hicolor/16x16/apps/korvane.png \
    usr/share/icons/hicolor/256x256/apps/korvane.png \
    usr/share/man/man1/korvane.1.gz usr/share/man/man1/korvane-decode.1.gz \
    usr/share/man/man1/korvane-encode.1.gz \
    usr/share/bash-completion/completions/korvane-decode \
    usr/share/doc/korvane/copyright usr/share/doc/korvane/changelog.gz; do
  printf '%s\n' "$Contents" | grep -qx "\./$Path" || fail "package lacks /$Path"
done

echo "lintian:"
lintian --fail-on error --display-info "$Deb" || fail "lintian reports errors"
exit $Failed
