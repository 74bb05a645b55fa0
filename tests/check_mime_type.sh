#!/usr/bin/env bash
# The map's file type as a file manager finds it: shared-mime-info builds the type into a
# private XDG_DATA_HOME, and GIO guesses each file's type from its name and content, beside
# a private copy of the system's own database. A map is of the type with or without the
# .map ending and with any of the editor's line breaks; files of other programs named *.map
# keep the type they have without the editor.
#   check_mime_type.sh MIME_XML
set -euo pipefail
xml=$(realpath "$1")
maptype=application/x-irrgarten-map
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The system's types alone, so that a type installed on this machine cannot get in the way.
mkdir -p "$scratch/system/mime/packages" "$scratch/home/mime/packages" "$scratch/none" "$scratch/files"
cp /usr/share/mime/packages/freedesktop.org.xml "$scratch/system/mime/packages/"
XDG_DATA_DIRS=$scratch/system update-mime-database "$scratch/system/mime"
cp "$xml" "$scratch/home/mime/packages/"
warnings=$(XDG_DATA_HOME=$scratch/home XDG_DATA_DIRS=$scratch/system update-mime-database "$scratch/home/mime" 2>&1)
[ -z "$warnings" ] || { echo "update-mime-database:"; echo "$warnings"; exit 1; }

# type_of HOME FILE: the type GIO gives FILE with the types of HOME beside the system's.
type_of() {
  XDG_DATA_HOME=$1 XDG_DATA_DIRS=$scratch/system gio info -a standard::content-type "$2" |
    sed -n 's/^ *standard::content-type: //p'
}
fail=0
# map NAME: NAME must be of the map's type.
map() {
  local got
  got=$(type_of "$scratch/home" "$scratch/files/$1")
  [ "$got" = "$maptype" ] && echo "ok: $1 is $maptype" || { echo "FAIL: $1 is $got, not $maptype"; fail=1; }
}
# other NAME: NAME must keep the type it has without the editor's.
other() {
  local before after
  before=$(type_of "$scratch/none" "$scratch/files/$1")
  after=$(type_of "$scratch/home" "$scratch/files/$1")
  [ "$after" = "$before" ] && [ "$after" != "$maptype" ] && echo "ok: $1 stays $before" ||
    { echo "FAIL: $1 is $after with the editor's type, $before without"; fail=1; }
}

cd "$scratch/files"
# A map as Save writes it: 7,225 lines of one digit, CR LF.
{ printf '2\r\n'; for ((i = 1; i < 7224; ++i)); do printf '0\r\n'; done; printf '3\r\n'; } >karte.map
cp karte.map karte
printf '1\n2\n3\n0\n' >lf.map
printf '3\r0\r1\r' >cr.map
printf '%s\n' '{"version":3,"file":"app.js","sources":["../src/app.js"],"names":[],"mappings":"AAAA"}' >app.js.map
printf '%s\n' 'Archive member included to satisfy reference by file (symbol)' '' \
  '/usr/lib/x86_64-linux-gnu/libc_nonshared.a(atexit.oS)' >programm.map
printf 'Address  Size  Align Out In Symbol\n0 0 1 . = 0x10000\n' >lld.map
# Two digit lines and text: no map, though the editor would read its first two cells.
printf '0\r\n1\r\nNotizen\r\n' >zwei.map
# Breaks of two kinds: no map either (the rule asks for one kind).
printf '0\r\n1\n2\r\n' >gemischt.map

for name in karte.map karte lf.map cr.map; do map "$name"; done
for name in app.js.map programm.map lld.map zwei.map gemischt.map; do other "$name"; done
[ $fail -eq 0 ] && echo "the map's type goes by content"
exit $fail
