#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop and a Debian system
# need: the programs, each with its manual pages in English and German that man renders
# without a warning, a valid launcher, the icon at every size the launcher may ask for, and
# the copyright file and changelog a package must carry, and AppStream metadata that
# appstreamcli finds valid together with the launcher it names.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
need() { [ -e "$prefix/$1" ] || { echo "missing: $1"; fail=1; }; }
need bin/irrgarten
for program in "$prefix"/bin/*; do
  [ -x "$program" ] || { echo "not executable: bin/${program##*/}"; fail=1; }
  for page in share/man/man1/${program##*/}.1.gz share/man/de/man1/${program##*/}.1.gz; do
    need "$page"
    [ -e "$prefix/$page" ] || continue
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page:"; echo "$warnings"; fail=1; }
  done
done
need share/applications/irrgarten.desktop
need share/icons/hicolor/scalable/apps/irrgarten.svg
for size in 16 32 48 64 128 256; do need "share/icons/hicolor/${size}x${size}/apps/irrgarten.png"; done
desktop-file-validate "$prefix/share/applications/irrgarten.desktop" || fail=1
grep -qx 'Icon=irrgarten' "$prefix/share/applications/irrgarten.desktop" || { echo "launcher names another icon"; fail=1; }
grep -qx 'Exec=irrgarten' "$prefix/share/applications/irrgarten.desktop" || { echo "launcher starts another program"; fail=1; }
need share/metainfo/io.github.irrgarten.irrgarten.metainfo.xml
grep -q '<launchable type="desktop-id">irrgarten.desktop</launchable>' "$prefix"/share/metainfo/*.metainfo.xml ||
  { echo "metainfo names another launcher"; fail=1; }
appstreamcli validate-tree --no-net --strict "$root" || fail=1
need share/doc/irrgarten/copyright
grep -qx 'License: MIT' "$prefix/share/doc/irrgarten/copyright" || { echo "copyright names no MIT licence"; fail=1; }
need share/doc/irrgarten/changelog.gz
need share/doc/irrgarten/examples/beispiel.map
[ $fail -eq 0 ] && echo "install tree complete"
exit $fail
