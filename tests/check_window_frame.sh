#!/usr/bin/env bash
# The window's whole frame, title bar and borders included, lies on the screen under a real
# window manager (openbox), also where the window does not fit at its place; where it fits, it
# stands there; without a window manager it is placed as ever. Each case starts an Xvfb of its
# own, reads the frame the window manager reports (_NET_FRAME_EXTENTS) around the client
# rectangle (xwininfo), in device pixels.
#   check_window_frame.sh PROGRAM
program=$1
for tool in Xvfb openbox xdotool xwininfo xprop; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../scripts/common.sh"
set +e
scratch=$(mktemp -d)
app= wm= XVFB_PID=
stop() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; }
cleanup() { stop "$app"; stop "$wm"; stop "$XVFB_PID"; app= wm= XVFB_PID=; }
trap 'cleanup; rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# frame WINDOW: prints "x y width height" of the frame (the client rectangle where no window
# manager framed it), then the client's "width height".
frame() {
  local info extents l=0 r=0 t=0 b=0
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
  [ -n "$extents" ] && read -r l r t b <<<"$extents"
  awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x - l, y - t, w + l + r, h + t + b, w, h }' <<<"$info"
}

fail=0
# check SCREEN SCALE WM EXPECTED: EXPECTED is "inside" (the frame lies on the screen) or a
# pattern for what frame prints.
check() {
  local screen=$1 scale=$2 with_wm=$3 expected=$4 label="$1 at scale $2, ${3/yes/openbox}"
  label=${label/, no/, no window manager}
  start_xvfb "$screen" "$scratch/xvfb.log" || { echo "$label: Xvfb did not start"; fail=1; return; }
  if [ "$with_wm" = yes ]; then
    openbox >"$scratch/openbox.log" 2>&1 & wm=$!
    local i
    for ((i = 0; i < 100; ++i)); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
  fi
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" >"$scratch/app.log" 2>&1 & app=$!
  local window= tries
  for ((tries = 0; tries < 100; ++tries)); do
    window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "$label: no window appeared"; cat "$scratch/app.log"; fail=1; cleanup; return
  fi
  # The window manager frames the window and the program fits it within about 2 s (longer on
  # a busy machine); the frame must then stay where it went.
  local width=${screen%x*} height=${screen#*x} got x y w h
  on_screen() { got=$(frame "$window"); read -r x y w h _ <<<"$got"; ((x >= 0 && y >= 0 && x + w <= width && y + h <= height)); }
  if [ "$expected" = inside ]; then
    for ((tries = 0; tries < 100; ++tries)); do
      xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && break
      sleep 0.1
    done
    for ((tries = 0; tries < 100; ++tries)); do
      on_screen && break
      sleep 0.1
    done
    sleep 1
  else
    sleep 3
    on_screen
  fi
  if [ "$expected" = inside ]; then
    if ! on_screen; then
      echo "$label: the frame $w x $h at $x, $y is not on the screen"; fail=1
    else
      echo "$label: the frame $w x $h at $x, $y lies on the screen"
    fi
  elif [[ $got != $expected ]]; then
    echo "$label: the frame is \"$got\", not \"$expected\""; fail=1
  else
    echo "$label: the frame $w x $h at $x, $y, as it should be"
  fi
  cleanup
}

check 1280x720 1 yes inside
check 1366x768 1 yes inside
check 1920x1080 1.5 yes inside
# Where the window fits, its frame stands at 188, 192 around the 1353 x 907 client area.
check 1920x1200 1 yes "188 192 * * 1353 907"
# Without a window manager there is no frame: the client rectangle stands at its place, or
# fitted where it does not fit.
check 1920x1200 1 no "188 192 1353 907 1353 907"
check 1366x768 1 no "13 0 1353 768 1353 768"
exit $fail
