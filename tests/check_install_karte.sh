#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that irrgarten-karte runs from there and
# that its German manual page is the one installed for German readers. The pages' presence and
# their rendering without warnings are checked with every program's in check_install.sh.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
program=$prefix/bin/irrgarten-karte
[ "$("$program" --version)" = "irrgarten-karte 1.0.0" ] || { echo "the installed program does not run"; fail=1; }
zcat "$prefix/share/man/de/man1/irrgarten-karte.1.gz" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 2>/dev/null |
  grep -q 'irrgarten-karte - Irrgarten-Karten prüfen' || { echo "German man page has no German name line"; fail=1; }
[ $fail -eq 0 ] && echo "irrgarten-karte installed completely"
exit $fail
