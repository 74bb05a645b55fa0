#!/usr/bin/env bash
# Wayland smoke test: starts the editor as a client of a headless Weston, with no X display,
# and checks that it connects, maps its window (a toplevel whose surface gets a buffer after
# the first configure, under the launcher's id) and ends at SIGTERM as a process should,
# without a crash or a hang. Needs weston and Qt's wayland platform plugin (qt6-wayland);
# without them it is skipped, except under CI, where scripts/test installs both.
set -euo pipefail
program=$1
launcher=$2
appId=${launcher##*/}
appId=${appId%.desktop}

skip() {
  if [ -n "${CI:-}" ]; then echo "cannot run: $1"; exit 1; fi
  echo "skipped: $1"; exit 77
}
command -v weston >/dev/null || skip "weston is not installed (apt-get install weston)"

runtime=$(mktemp -d)   # the private runtime folder, mode 0700, that Weston and Qt want
weston=
client=
cleanup() {
  [ -z "$client" ] || kill -KILL "$client" 2>/dev/null || true
  [ -z "$weston" ] || kill -TERM "$weston" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY
socket=wayland-smoke

weston --backend=headless-backend.so --socket=$socket --width=1600 --height=1100 --idle-time=0 \
  --log="$runtime/weston.log" </dev/null >/dev/null 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
[ -S "$runtime/$socket" ] || { echo "weston did not start:"; cat "$runtime/weston.log"; exit 1; }

WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" </dev/null >/dev/null 2>"$runtime/client.log" &
client=$!

# The protocol trace: the surface of the toplevel, its configure acknowledged, then a buffer
# attached to that surface and committed.
mapped() {
  awk -v appId="$appId" '
    /-> xdg_wm_base@[0-9]+\.get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/ {
      match($0, /xdg_surface@[0-9]+/); xs = substr($0, RSTART, RLENGTH)
      match($0, /wl_surface@[0-9]+/); ws[xs] = substr($0, RSTART, RLENGTH)
    }
    /-> xdg_surface@[0-9]+\.get_toplevel\(/ { match($0, /xdg_surface@[0-9]+/); top = substr($0, RSTART, RLENGTH); surface = ws[top] }
    /-> xdg_toplevel@[0-9]+\.set_app_id\(/ { if (index($0, "set_app_id(\"" appId "\")")) named = 1 }
    top != "" && index($0, "-> " top ".ack_configure(") { acked = 1 }
    acked && surface != "" && index($0, "-> " surface ".attach(wl_buffer@") { attached = 1 }
    attached && index($0, "-> " surface ".commit()") { committed = 1 }
    END { exit !(named && committed) }' "$runtime/client.log"
}

shown=0
for _ in $(seq 300); do
  if mapped; then shown=1; break; fi
  kill -0 "$client" 2>/dev/null || break
  sleep 0.1
done
if [ $shown -eq 0 ] && grep -q 'Could not find the Qt platform plugin "wayland"' "$runtime/client.log"; then
  skip "Qt's wayland platform plugin is missing (apt-get install qt6-wayland)"
fi
fail=0
if [ $shown -eq 0 ]; then
  echo "no window was mapped with app id \"$appId\"; the end of the client's output:"
  tail -n 30 "$runtime/client.log"
  fail=1
fi
grep -q 'wl_registry@[0-9]*\.global([0-9]*, "xdg_wm_base"' "$runtime/client.log" || { echo "the client saw no xdg_wm_base: not connected"; fail=1; }

status=
if kill -TERM "$client" 2>/dev/null; then
  for _ in $(seq 100); do kill -0 "$client" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$client" 2>/dev/null; then
    echo "still running 10 s after SIGTERM"; fail=1
  else
    wait "$client" && status=0 || status=$?
  fi
else
  wait "$client" && status=0 || status=$?
  echo "the editor ended by itself before SIGTERM, status $status"; fail=1
  status=
fi
client=
# Terminated by the signal (128 + 15) or a clean exit of its own; not a crash or an abort.
case "$status" in 0|143) ;; '') ;; *) echo "ended with status $status after SIGTERM"; fail=1 ;; esac
kill -0 "$weston" 2>/dev/null || { echo "weston died:"; tail -n 20 "$runtime/weston.log"; fail=1; }

[ $fail -eq 0 ] && echo "window mapped under Wayland with app id \"$appId\"; ended by SIGTERM (status $status)"
exit $fail
