#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop needs: the program,
# a valid launcher, and the icon at every size the launcher may ask for.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
need() { [ -e "$prefix/$1" ] || { echo "missing: $1"; fail=1; }; }
need bin/irrgarten
need share/applications/irrgarten.desktop
need share/icons/hicolor/scalable/apps/irrgarten.svg
for size in 16 32 48 64 128 256; do need "share/icons/hicolor/${size}x${size}/apps/irrgarten.png"; done
[ -x "$prefix/bin/irrgarten" ] || { echo "not executable: bin/irrgarten"; fail=1; }
desktop-file-validate "$prefix/share/applications/irrgarten.desktop" || fail=1
grep -qx 'Icon=irrgarten' "$prefix/share/applications/irrgarten.desktop" || { echo "launcher names another icon"; fail=1; }
grep -qx 'Exec=irrgarten' "$prefix/share/applications/irrgarten.desktop" || { echo "launcher starts another program"; fail=1; }
[ $fail -eq 0 ] && echo "install tree complete"
exit $fail
