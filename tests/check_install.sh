#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop and a Debian system
# need: the programs, each with its manual pages in English and German that man renders
# without a warning, a valid launcher, the icon at every size the launcher may ask for, and
# the copyright file and changelog a package must carry, AppStream metadata that
# appstreamcli finds valid together with the launcher it names, the map's file type that
# shared-mime-info builds into its database, and the thumbnailer that draws a map's picture.
#   check_install.sh BUILD SIZE...
# with the installed icon sizes (IRRGARTEN_ICON_SIZES).
set -euo pipefail
build=$1
shift
icon_sizes=("$@")
[ ${#icon_sizes[@]} -gt 0 ] || { echo "usage: check_install.sh BUILD SIZE..."; exit 2; }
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
  # The English page is English down to its section titles: none is one of the German page's.
  titles() { zcat "$prefix/$1" | sed -n 's/^\.S[HS] //p' | tr -d '"'; }
  english=share/man/man1/${program##*/}.1.gz german=share/man/de/man1/${program##*/}.1.gz
  if [ -e "$prefix/$english" ] && [ -e "$prefix/$german" ]; then
    shared=$(grep -Fxf <(titles "$german") <(titles "$english") || true)
    [ -z "$shared" ] || { echo "$english has German section titles:"; echo "$shared"; fail=1; }
  fi
done
need share/applications/irrgarten.desktop
need share/icons/hicolor/scalable/apps/irrgarten.svg
for size in "${icon_sizes[@]}"; do need "share/icons/hicolor/${size}x${size}/apps/irrgarten.png"; done
desktop-file-validate "$prefix/share/applications/irrgarten.desktop" || fail=1
grep -qx 'Icon=irrgarten' "$prefix/share/applications/irrgarten.desktop" || { echo "launcher names another icon"; fail=1; }
# One file: one window holds one map.
grep -qx 'Exec=irrgarten %f' "$prefix/share/applications/irrgarten.desktop" || { echo "launcher does not start the editor with one file"; fail=1; }
maptype=application/x-irrgarten-map
grep -qx "MimeType=$maptype;" "$prefix/share/applications/irrgarten.desktop" || { echo "launcher does not take $maptype"; fail=1; }
need share/metainfo/io.github.irrgarten.irrgarten.metainfo.xml
grep -q '<launchable type="desktop-id">irrgarten.desktop</launchable>' "$prefix"/share/metainfo/*.metainfo.xml ||
  { echo "metainfo names another launcher"; fail=1; }
grep -q "<mediatype>$maptype</mediatype>" "$prefix"/share/metainfo/*.metainfo.xml || { echo "metainfo does not name $maptype"; fail=1; }
appstreamcli validate-tree --no-net --strict "$root" || fail=1

# The file type as the desktop sees it: the database that update-mime-database builds from
# the installed package file, as Debian's trigger does.
need share/mime/packages/irrgarten.xml
if [ -e "$prefix/share/mime/packages/irrgarten.xml" ]; then
  warnings=$(XDG_DATA_DIRS=$prefix/share update-mime-database "$prefix/share/mime" 2>&1)
  [ -z "$warnings" ] || { echo "update-mime-database:"; echo "$warnings"; fail=1; }
  # Known by content alone (check_mime_type.sh asks GIO): a glob would take every *.map.
  grep -aqx "\[50:$maptype\]" "$prefix/share/mime/magic" || { echo "no magic rule for $maptype"; fail=1; }
  ! grep -q ":$maptype:" "$prefix/share/mime/globs2" || { echo "$maptype claims names"; fail=1; }
  grep -qx "$maptype text/plain" "$prefix/share/mime/subclasses" || { echo "$maptype is no sub-class of text/plain"; fail=1; }
  grep -q '<comment xml:lang="de">Irrgarten-Karte</comment>' "$prefix/share/mime/$maptype.xml" ||
    { echo "$maptype has no German name"; fail=1; }
fi

# The thumbnailer: irrgarten-karte draws the map at the size the file manager asks for.
thumbnailer=share/thumbnailers/irrgarten.thumbnailer
need $thumbnailer
if [ -e "$prefix/$thumbnailer" ]; then
  grep -qx 'TryExec=irrgarten-karte' "$prefix/$thumbnailer" || { echo "thumbnailer tries another program"; fail=1; }
  grep -qx 'Exec=irrgarten-karte render --size %s %i %o' "$prefix/$thumbnailer" ||
    { echo "thumbnailer runs another command"; fail=1; }
  grep -qx "MimeType=$maptype;" "$prefix/$thumbnailer" || { echo "thumbnailer does not take $maptype"; fail=1; }
  # thumbnail SIZE INPUT OUTPUT: runs it as a file manager runs it.
  thumbnail() {
    local exec_line command
    exec_line=$(sed -n 's/^Exec=//p' "$prefix/$thumbnailer")
    exec_line=${exec_line//%s/$1}
    exec_line=${exec_line//%i/$2}
    exec_line=${exec_line//%o/$3}
    read -ra command <<<"$exec_line"
    command[0]=$prefix/bin/${command[0]}
    "${command[@]}" >"$root/thumbnailer.log" 2>&1
  }
  # On the installed example map: asked for a size, it gets at most that many pixels (whole
  # cells from 85 up, exactly the size below).
  for asked in 128:85 64:64; do
    rm -f "$root/thumbnail.png"
    if thumbnail "${asked%:*}" "$prefix/share/doc/irrgarten/examples/beispiel.map" "$root/thumbnail.png"; then
      [ "$(head -c 8 "$root/thumbnail.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        { echo "thumbnailer wrote no PNG"; fail=1; }
      # The IHDR's width, a big-endian number at byte 16.
      width=$(od -An -tu1 -j16 -N4 "$root/thumbnail.png" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
      [ "$width" = "${asked#*:}" ] || { echo "thumbnail asked for ${asked%:*} pixels is $width wide"; fail=1; }
    else
      echo "thumbnailer failed:"; cat "$root/thumbnailer.log"; fail=1
    fi
  done
  # A file that is no map gets no picture, so the file manager shows its usual icon.
  printf '%s\n' '{"version":3,"sources":["app.js"],"mappings":"AAAA"}' >"$root/app.js.map"
  if thumbnail 128 "$root/app.js.map" "$root/quelle.png" || [ -e "$root/quelle.png" ]; then
    echo "thumbnailer drew a source map"; fail=1
  fi
fi
need share/doc/irrgarten/copyright
grep -qx 'License: MIT' "$prefix/share/doc/irrgarten/copyright" || { echo "copyright names no MIT licence"; fail=1; }
need share/doc/irrgarten/changelog.gz
need share/doc/irrgarten/examples/beispiel.map
[ $fail -eq 0 ] && echo "install tree complete"
exit $fail
