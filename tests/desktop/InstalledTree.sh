#!/bin/sh
# Installs the build into a scratch folder as the package lays it out, then
# checks what the desktop reads there with the desktop's own validators: the
# menu entry with desktop-file-validate, the AppStream metadata with
# appstreamcli (validate-tree also checks that its launchable is the installed
# menu entry), the manual pages with man, and that every icon is in place.
# Usage: InstalledTree.sh BUILD_DIR
set -eu
Build=$1
Tree=$(mktemp -d)
trap 'rm -rf "$Tree"' EXIT
DESTDIR=$Tree cmake --install "$Build" --prefix /usr >/dev/null
Share=$Tree/usr/share
Id=invalid.korvane.Korvane
Failed=0

fail() { echo "FAILED: $*"; Failed=1; }

echo "desktop-file-validate:"
Said=$(desktop-file-validate "$Share/applications/$Id.desktop" 2>&1) || fail "menu entry invalid"
echo "${Said:-  (nothing)}"
[ -z "$Said" ] || fail "desktop-file-validate had remarks"

# The second action opens a picture with the high-fidelity decoder; the
# installed program takes its command line: given two files for %f, it
# refuses only the second picture, not the options.
Entry=$Share/applications/$Id.desktop
grep -qx 'Actions=HighFidelity;' "$Entry" || fail "the menu entry lists no HighFidelity action"
Action=$(sed -n '/^\[Desktop Action HighFidelity\]$/,/^\[/s/^Exec=//p' "$Entry")
[ "$Action" = "korvane --quality high %f" ] || fail "the HighFidelity action runs '$Action'"
Words=$(printf '%s\n' "$Action" | sed "s|^korvane |$Tree/usr/bin/korvane |; s|%f|a.png b.png|")
Status=0
Said=$(env -u DISPLAY -u WAYLAND_DISPLAY $Words 2>&1) || Status=$?
[ "$Status" = 2 ] && [ "$Said" = "korvane: only one picture can be opened
Try 'korvane --help'." ] || fail "the HighFidelity action's command line: status $Status, $Said"

echo "appstreamcli validate-tree --no-net:"
appstreamcli validate-tree --no-net --explain "$Tree" || fail "AppStream metadata invalid"

for Size in 16 32 48 64 128 256; do
  Icon=$Share/icons/hicolor/${Size}x$Size/apps/korvane.png
  [ -f "$Icon" ] || fail "no $Icon"
  # The PNG header's width and height fields, bytes 16 to 23.
  Dimensions=$(od -An -tu1 -j16 -N8 "$Icon" | tr -s ' ' | sed 's/^ //')
  Expected="0 0 $((Size / 256)) $((Size % 256)) 0 0 $((Size / 256)) $((Size % 256))"
  [ "$Dimensions" = "$Expected" ] || fail "$Icon is not $Size x $Size: $Dimensions"
done
[ -f "$Share/icons/hicolor/scalable/apps/korvane.svg" ] || fail "no scalable icon"

for Program in korvane korvane-decode korvane-encode; do
  Page=$Share/man/man1/$Program.1.gz
  [ -f "$Page" ] || { fail "no manual page for $Program"; continue; }
  # man reports the page's formatting mistakes on standard error.
  Said=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$Page" 2>&1 >/dev/null) || fail "man $Page"
  [ -z "$Said" ] || fail "man warns about $Program.1: $Said"
  zcat "$Page" | grep -qF -- '\-\-version' || fail "$Program.1 lacks the options of --help"
  [ -f "$Share/bash-completion/completions/$Program" ] || fail "no completion for $Program"
done
exit $Failed
