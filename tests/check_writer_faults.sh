#!/usr/bin/env bash
# Faults of a save that only the real programs and the real system calls show: strace fault
# injection at fdatasync and the folder's fsync, a real file size limit with the signal's
# default disposition, two real processes racing for one name, a user who may not write the
# file, links, and two tmpfs mounts whose files share an inode number.
#   check_writer_faults.sh KARTE SAVEBOX EDITOR
# Each part that cannot run here says why and is skipped; exit 77 when none could run.
karte=$(realpath "$1") savebox=$(realpath "$2") editor=$(realpath "$3")
source "$(dirname "$0")/../scripts/common.sh"
set +eu +o pipefail
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
scratch=$(mktemp -d)
mounts=()
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  [ -n "${loop:-}" ] && losetup -d "$loop" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
cd "$scratch" || exit 1
failed=0 ran=0
pass() { ran=$((ran + 1)); echo "ok: $1"; }
fail() { ran=$((ran + 1)); failed=$((failed + 1)); echo "FAIL: $1"; }
skip() { echo "skipped: $1"; }
# expect WHAT WANT GOT
expect() { if [ "$2" == "$3" ]; then pass "$1"; else fail "$1"$'\n  want: '"$2"$'\n  got:  '"$3"; fi; }

"$karte" generate --seed 1 alt.map >/dev/null && cp alt.map old.map
"$karte" generate --seed 2 neu.map >/dev/null
eio="Ein- oder Ausgabefehler des Datenträgers (EIO)."

# --- strace: the failure only the real call shows ---------------------------------------
if ! command -v strace >/dev/null; then
  skip "strace is not installed"
elif ! strace -f -o /dev/null true 2>/dev/null; then
  skip "strace cannot trace here (ptrace not permitted)"
else
  # LeakSanitizer cannot run under ptrace; the sanitizer build's leak checks run elsewhere.
  traced_asan=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
  inject() { ASAN_OPTIONS=$traced_asan strace -f -qq -o /dev/null -e trace="$1" -e inject="$1:error=$2" "${@:3}"; }
  err=$(inject fdatasync EIO "$karte" generate --force --seed 2 alt.map 2>&1 >/dev/null); status=$?
  expect "generate --force, fdatasync fails: exit 2" 2 "$status"
  expect "generate --force, fdatasync fails: message and cause" "irrgarten-karte: Stream-Schreibfehler. $eio" "$err"
  cmp -s alt.map old.map && pass "generate --force, fdatasync fails: the old map whole" || fail "the old map changed"
  expect "generate --force, fdatasync fails: no other file" "alt.map neu.map old.map" "$(ls -A | tr '\n' ' ' | sed 's/ $//')"

  err=$(inject fdatasync ENOSPC "$karte" render alt.map bild.png 2>&1 >/dev/null); status=$?
  expect "render, fdatasync fails with ENOSPC" \
    "2 irrgarten-karte: Stream-Schreibfehler. Kein Platz mehr auf dem Datenträger (ENOSPC)." "$status $err"

  err=$(inject fsync EIO "$karte" generate --force --seed 2 alt.map 2>&1 >/dev/null); status=$?
  expect "generate --force, the folder sync fails: exit 2" 2 "$status"
  expect "generate --force, the folder sync fails: written, maybe not safe" \
    "irrgarten-karte: Datei alt.map ist geschrieben, aber vielleicht noch nicht sicher auf dem Datenträger. $eio" "$err"
  cmp -s alt.map neu.map && pass "the folder sync fails: the file holds the new map" || fail "the new map is not there"
  cp old.map alt.map

  # A map put at the name after generate looked and before it writes, as by a second
  # generate that got there first: the look is told the name is free, so only the writer,
  # told to refuse a taken name, keeps the map.
  cp old.map frisch.map
  err=$(ASAN_OPTIONS=$traced_asan strace -f -qq -o look.log -P "$scratch/frisch.map" -e trace=access,statx,openat \
          -e inject=access,statx:error=ENOENT "$karte" generate --seed 2 "$scratch/frisch.map" 2>&1 >/dev/null); status=$?
  expect "generate onto a name taken after it looked: refused" \
    "2 irrgarten-karte: Datei $scratch/frisch.map gibt es schon; mit --force wird sie ersetzt." "$status $err"
  cmp -s frisch.map old.map && grep -q 'INJECTED' look.log && grep -q 'O_PATH' look.log \
    && pass "the name taken after generate looked keeps its map" \
    || fail "the name taken after generate looked: the map changed, or the writer never saw it ($(cat look.log))"
  rm -f frisch.map look.log

  box() { SAVEBOX_NAME=$scratch/$1 SAVEBOX_TEXT=$2 SAVEBOX_DETAIL=$3 SAVEBOX_KEEPS=$4 \
            ASAN_OPTIONS=$traced_asan strace -f -qq -o /dev/null -e trace="$5" -e inject="$5:error=EIO" "$savebox" >"$scratch/box.log" 2>&1; }
  if box editor1.map "Stream-Schreibfehler." "$eio" 0 fdatasync && [ ! -e editor1.map ]; then
    pass "the editor's Save, fdatasync fails: „Stream-Schreibfehler.“, the cause in its details, no file"
  else
    fail "the editor's Save, fdatasync fails"; grep -E "FAIL|Actual|Expected" "$scratch/box.log"
  fi
  if box editor2.map "Datei %1 ist geschrieben, aber vielleicht noch nicht sicher auf dem Datenträger." "$eio" 1 fsync \
     && [ -s editor2.map ]; then
    pass "the editor's Save, the folder sync fails: says so, keeps the name, the file holds the board"
  else
    fail "the editor's Save, the folder sync fails"; grep -E "FAIL|Actual|Expected" "$scratch/box.log"
  fi
  rm -f editor1.map editor2.map
fi

# --- a real file size limit, SIGXFSZ at its default ---------------------------------------
err=$(trap - XFSZ; ulimit -f 4; "$karte" generate --force --seed 2 alt.map 2>&1 >/dev/null); status=$?
expect "generate under ulimit -f 4: an error, not SIGXFSZ" \
  "2 irrgarten-karte: Stream-Schreibfehler. Die Datei wäre größer als erlaubt (EFBIG)." "$status $err"
cmp -s alt.map old.map && pass "under ulimit -f: the old map whole" || fail "under ulimit -f the old map changed"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && start_xvfb 1920x1200 /dev/null; then
  (trap - XFSZ; ulimit -f 10; exec env QT_QPA_PLATFORM=xcb "$editor" >editor.log 2>&1) & app=$!
  # The editor's visible windows but those named. The waits give up together after 40 s, or
  # as soon as the editor has ended, so a load that slows it down does not decide the outcome.
  others() { xdotool search --onlyvisible --pid $app 2>/dev/null | grep -vxF -e "${1:-none}" -e "${2:-none}"; }
  deadline=$((SECONDS + 40))
  appear() {
    local found
    while [ $SECONDS -lt $deadline ] && kill -0 $app 2>/dev/null; do
      found=$(others "$@" | head -n 1) && [ -n "$found" ] && { echo "$found"; return 0; }
      sleep 0.1
    done
    return 1
  }
  gone() { while [ $SECONDS -lt $deadline ]; do others | grep -qxF "$1" || return 0; sleep 0.1; done; return 1; }
  window=$(appear)
  if [ -z "$window" ]; then
    fail "the editor under ulimit -f: no window appeared: $(cat editor.log)"
  else
    # Each key goes to a window that has the focus already, never to the one before it.
    timeout 10 xdotool windowfocus --sync "$window"; xdotool key ctrl+s
    dialog=$(appear "$window") && timeout 10 xdotool windowfocus --sync "$dialog" \
      && xdotool type --delay 5 "$scratch/gross.map" && xdotool key Return
    # The save dialog goes and the error box comes, beside the window; the editor lives on.
    box=
    [ -n "$dialog" ] && gone "$dialog" && box=$(appear "$window" "$dialog")
    if kill -0 $app 2>/dev/null && [ -n "$box" ] && [ ! -e gross.map ]; then
      pass "the editor's Save under ulimit -f 10: an error box, the editor alive, no file"
    elif kill -0 $app 2>/dev/null; then
      fail "the editor's Save under ulimit -f 10: dialog ${dialog:-none}, box ${box:-none}, windows $(others | tr '\n' ' ')"
    else
      wait $app; fail "the editor's Save under ulimit -f 10: the editor died (status $?): $(cat editor.log)"
    fi
  fi
  kill $app 2>/dev/null; wait $app 2>/dev/null; app=
else
  skip "the editor under ulimit -f needs Xvfb and xdotool"
fi

# --- two real processes race for one free name ----------------------------------------
both=0 none=0 wrongMessage=0
for round in $(seq 30); do
  "$karte" generate --seed 1 race$round.map >r1.out 2>r1.err & one=$!
  "$karte" generate --seed 2 race$round.map >r2.out 2>r2.err & two=$!
  wait $one; s1=$?; wait $two; s2=$?
  [ $s1 -eq 0 ] && [ $s2 -eq 0 ] && both=$((both + 1))
  [ $s1 -ne 0 ] && [ $s2 -ne 0 ] && none=$((none + 1))
  for n in 1 2; do
    [ -s r$n.err ] && ! grep -qx "irrgarten-karte: Datei race$round.map gibt es schon; mit --force wird sie ersetzt." r$n.err \
      && wrongMessage=$((wrongMessage + 1))
  done
done
expect "30 races of two generate onto one name: never both, never neither, the loser says it exists" \
  "0 0 0" "$both $none $wrongMessage"
rm -f race*.map r?.out r?.err

# --- links ---------------------------------------------------------------------------
ln -s nirgends.map leer.map
err=$("$karte" generate leer.map 2>&1 >/dev/null); status=$?
expect "generate onto a dangling link" "2 irrgarten-karte: Datei leer.map gibt es schon; mit --force wird sie ersetzt." "$status $err"
err=$("$karte" generate --force leer.map 2>&1 >/dev/null); status=$?
expect "generate --force onto a dangling link" \
  "2 irrgarten-karte: Datei leer.map kann nicht erstellt werden. Der Name ist ein Verweis, der ins Leere zeigt." "$status $err"
[ -L leer.map ] && [ ! -e nirgends.map ] && pass "the dangling link stays, nothing created" || fail "the dangling link was replaced"
rm -f leer.map

# --- a file the user may not write, or not read -----------------------------------------
# What the second user runs is a copy in the scratch folder: the build folder may lie where
# only its owner can enter (a checkout in a home folder of mode 0700, a mktemp -d folder).
# setpriv keeps root's rights until it starts the program, so the program would start from
# there, but a relative name would then lead through a folder the user cannot enter.
other_user=
if [ "$(id -u)" -eq 0 ]; then
  chmod 0755 "$scratch" && mkdir -m 0755 bin && cp "$karte" bin/irrgarten-karte \
    && setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$scratch/bin/irrgarten-karte" && other_user=ok
fi
# as_nobody ARGS...: irrgarten-karte ARGS as uid 65534, in the scratch folder; its stderr.
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$scratch/bin/irrgarten-karte" "$@" 2>&1 >/dev/null; }
if [ "$(id -u)" -ne 0 ]; then
  skip "acting as uid 65534 needs root"
elif [ -z "$other_user" ]; then
  skip "uid 65534 cannot reach the scratch folder $scratch (TMPDIR=${TMPDIR:-})"
else
  mkdir nobody && cp alt.map nobody/karte.map && cp alt.map nobody/frei.map && cp alt.map nobody/geheim.png
  "$karte" render alt.map nobody/bild.png >/dev/null
  chown -R 65534:65534 nobody && chmod 0444 nobody/karte.map nobody/bild.png && chmod 0200 nobody/geheim.png
  err=$(as_nobody generate --force nobody/karte.map); status=$?
  expect "generate --force onto a map of mode 0444" \
    "2 irrgarten-karte: Datei nobody/karte.map kann nicht erstellt werden. Keine Berechtigung (EACCES)." "$status $err"
  err=$(as_nobody render alt.map nobody/bild.png); status=$?
  expect "render onto a picture of mode 0444" \
    "2 irrgarten-karte: Datei nobody/bild.png kann nicht erstellt werden. Keine Berechtigung (EACCES)." "$status $err"
  cmp -s nobody/karte.map old.map && pass "the write-protected map whole" || fail "the write-protected map changed"
  # Root reads any file, so only another user sees the open of a file he may write but not
  # read fail: with no telling what it holds, render keeps it.
  err=$(as_nobody render neu.map nobody/geheim.png); status=$?
  expect "render onto a map of mode 0200 that its user may write but not read" \
    "2 irrgarten-karte: Datei nobody/geheim.png kann nicht erstellt werden. Ob sie leer oder ein PNG-Bild ist, lässt sich nicht lesen: Keine Berechtigung (EACCES); render ersetzt sie nur mit --force." \
    "$status $err"
  cmp -s nobody/geheim.png old.map && pass "the map of mode 0200 whole" || fail "the map of mode 0200 changed"
  err=$(as_nobody generate --force --seed 2 nobody/frei.map); status=$?
  cmp -s nobody/frei.map neu.map && [ $status -eq 0 ] && pass "a map of mode 0644 in the same folder is replaced" \
    || fail "the writable map was not replaced: $err"

  # Another user's files in a folder everybody may write, which everybody may write too: a
  # rename would make them the saver's, so they are refused and stay their owner's.
  taken="kann nicht erstellt werden. Die Datei gehört einem anderen Benutzer; ersetzen nähme sie ihm (EPERM)."
  for folderMode in 0777 1777; do
    mkdir -m "$folderMode" geteilt && cp alt.map geteilt/fremd.map && "$karte" render alt.map geteilt/fremd.png >/dev/null
    cp geteilt/fremd.png fremd-alt.png
    chown 65533:65533 geteilt/fremd.map geteilt/fremd.png && chmod 0666 geteilt/fremd.map geteilt/fremd.png
    err=$(as_nobody generate --force --seed 2 geteilt/fremd.map); status=$?
    expect "generate --force onto another user's map of mode 0666, folder $folderMode" \
      "2 irrgarten-karte: Datei geteilt/fremd.map $taken" "$status $err"
    err=$(as_nobody render neu.map geteilt/fremd.png); status=$?
    expect "render onto another user's picture of mode 0666, folder $folderMode" \
      "2 irrgarten-karte: Datei geteilt/fremd.png $taken" "$status $err"
    expect "another user's files stay his, whole, folder $folderMode" "65533 65533 0 0 fremd.map fremd.png" \
      "$(stat -c %u geteilt/fremd.map) $(stat -c %u geteilt/fremd.png) $(cmp -s geteilt/fremd.map old.map; echo $?) \
$(cmp -s geteilt/fremd.png fremd-alt.png; echo $?) $(ls -A geteilt | tr '\n' ' ' | sed 's/ $//')"
    rm -rf geteilt fremd-alt.png
  done
fi

# --- exFAT through FUSE: no unnamed files, no RENAME_NOREPLACE, no hard links -------------
if [ "$(id -u)" -ne 0 ]; then
  skip "an exFAT loop mount needs root"
elif ! command -v mount.exfat-fuse >/dev/null || ! command -v mkfs.exfat >/dev/null; then
  skip "exfat-fuse and exfatprogs are not installed"
elif ! truncate -s 16M exfat.img || ! mkfs.exfat exfat.img >/dev/null 2>&1 \
     || ! loop=$(losetup -f --show exfat.img 2>/dev/null); then
  skip "no loop device for an exFAT image here"
else
  mkdir exfat
  if ! mount.exfat-fuse "$loop" exfat >/dev/null 2>&1; then
    skip "cannot mount exFAT through FUSE here (no /dev/fuse?)"
  else
    mounts+=("$scratch/exfat")
    err=$("$karte" generate --seed 1 exfat/neu.map 2>&1 >/dev/null); status=$?
    cmp -s exfat/neu.map old.map && expect "exFAT: generate makes a new map" "0 " "$status $err" \
      || fail "exFAT: generate made no map ($status $err)"
    err=$("$karte" render exfat/neu.map exfat/bild.png 2>&1 >/dev/null); status=$?
    [ -s exfat/bild.png ] && expect "exFAT: render makes a new picture" "0 " "$status $err" \
      || fail "exFAT: render made no picture ($status $err)"
    err=$("$karte" generate --force --seed 2 exfat/neu.map 2>&1 >/dev/null); status=$?
    cmp -s exfat/neu.map neu.map && expect "exFAT: generate --force replaces the map" "0 " "$status $err" \
      || fail "exFAT: the map was not replaced ($status $err)"
    err=$("$karte" generate --seed 3 exfat/neu.map 2>&1 >/dev/null); status=$?
    expect "exFAT: a taken name stays taken" \
      "2 irrgarten-karte: Datei exfat/neu.map gibt es schon; mit --force wird sie ersetzt." "$status $err"
    cmp -s exfat/neu.map neu.map && pass "exFAT: the taken name keeps its map" || fail "exFAT: the taken name changed"
    expect "exFAT: nothing but the two files" "bild.png neu.map" "$(ls -A exfat | tr '\n' ' ' | sed 's/ $//')"
    umount exfat
    # Mounted for one user, every file is that user's with one mode: another user who may write
    # there takes nothing from anyone by replacing a map, and there is no mode to set.
    if [ -z "$other_user" ]; then
      skip "exFAT mounted for one user: uid 65534 cannot reach the scratch folder $scratch"
    elif mount.exfat-fuse -o uid=65533,gid=65533 "$loop" exfat >/dev/null 2>&1; then
      err=$(as_nobody generate --force --seed 1 exfat/neu.map); status=$?
      cmp -s exfat/neu.map old.map && expect "exFAT mounted for one user: another user replaces a map" "0 " "$status $err" \
        || fail "exFAT mounted for one user: the map was not replaced ($status $err)"
      umount exfat
    else
      skip "cannot mount exFAT for one user here"
    fi
  fi
  losetup -d "$loop" 2>/dev/null; loop=
fi

# --- two tmpfs mounts: the same inode number is not the same file ------------------------
if [ "$(id -u)" -ne 0 ]; then
  skip "mounting tmpfs needs root"
elif mkdir eins zwei && mount -t tmpfs -o size=1m tmpfs eins 2>/dev/null && mounts+=("$scratch/eins") \
     && mount -t tmpfs -o size=1m tmpfs zwei 2>/dev/null && mounts+=("$scratch/zwei"); then
  "$karte" generate --seed 1 eins/karte.map >/dev/null
  "$karte" render alt.map zwei/bild.png >/dev/null
  if [ "$(stat -c %i eins/karte.map)" != "$(stat -c %i zwei/bild.png)" ]; then
    skip "the two first files of the tmpfs mounts got different inode numbers"
  else
    "$karte" render eins/karte.map zwei/bild.png >/dev/null 2>render.err; status=$?
    expect "render from one tmpfs onto a picture with the same inode number on another" "0 " "$status $(cat render.err)"
  fi
else
  skip "cannot mount tmpfs here"
fi

echo "$ran checks, $failed failed"
[ "$ran" -gt 0 ] || exit 77
[ "$failed" -eq 0 ]
