#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what irrgarten-karte brings: the program,
# which runs from there, and its manual page, compressed as Debian wants it and free of
# formatting warnings.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
program=$prefix/bin/irrgarten-karte
page=$prefix/share/man/man1/irrgarten-karte.1.gz
[ -x "$program" ] || { echo "missing or not executable: bin/irrgarten-karte"; fail=1; }
[ -f "$page" ] || { echo "missing: share/man/man1/irrgarten-karte.1.gz"; exit 1; }
[ "$("$program" --version)" = "irrgarten-karte 1.0.0" ] || { echo "the installed program does not run"; fail=1; }
gzip -t "$page" || fail=1
# gzip -n: no file name and no time stamp in the header, so the package builds reproducibly.
[ "$(od -An -tx1 -j3 -N5 "$page" | tr -d ' \n')" = "0000000000" ] || { echo "man page not compressed with gzip -n"; fail=1; }
warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z 2>&1) || true
[ -z "$warnings" ] || { echo "man page warnings: $warnings"; fail=1; }
zcat "$page" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 2>/dev/null | grep -q 'irrgarten-karte - Irrgarten-Karten prüfen' \
  || { echo "man page has no name line"; fail=1; }
[ $fail -eq 0 ] && echo "irrgarten-karte installed completely"
exit $fail
