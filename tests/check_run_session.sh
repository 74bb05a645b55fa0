#!/usr/bin/env bash
# scripts/run without a graphical session: one line that says what is missing, a non-zero
# status, and nothing installed or built before that. With a session it goes on to the build.
# It runs on a copy of the scripts, with stand-ins for the package and build tools that only
# log their calls.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tree/scripts" "$scratch/bin"
cp "$root/scripts/run" "$root/scripts/common.sh" "$scratch/tree/scripts/"
for tool in cmake ninja apt-get dpkg-query sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n[ %s != dpkg-query ] || echo "install ok installed"\n' \
    "$tool" "$scratch" "$tool" >"$scratch/bin/$tool"
  chmod +x "$scratch/bin/$tool"
done
export PATH=$scratch/bin:$PATH

fail=0
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$scratch/tree/scripts/run" </dev/null 2>&1) || status=$?
[ "$status" -ne 0 ] || { echo "no session: status 0"; fail=1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "no session: not one line:"; echo "$out"; fail=1; }
case "$out" in *DISPLAY*WAYLAND_DISPLAY*) ;; *) echo "no session: does not name DISPLAY and WAYLAND_DISPLAY: $out"; fail=1 ;; esac
[ ! -e "$scratch/calls" ] || { echo "no session: ran before giving up:"; cat "$scratch/calls"; fail=1; }
[ ! -e "$scratch/tree/build" ] || { echo "no session: made a build folder"; fail=1; }

# With either kind of session, or a platform that needs none, it goes on to the build.
for session in DISPLAY=:99 WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=offscreen; do
  rm -f "$scratch/calls"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$session" bash "$scratch/tree/scripts/run" \
    </dev/null >/dev/null 2>&1 || true
  grep -q '^cmake --build build --target irrgarten' "$scratch/calls" 2>/dev/null ||
    { echo "with $session: no build was started"; fail=1; }
done

[ $fail -eq 0 ] && echo "scripts/run stops early without a session: $out"
exit $fail
