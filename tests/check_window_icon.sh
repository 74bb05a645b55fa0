#!/usr/bin/env bash
# Under X11 the window carries its icon as _NET_WM_ICON, which window managers, task bars and
# Alt+Tab show: starts the editor on an Xvfb of its own and reads the property back.
#   check_window_icon.sh PROGRAM SIZE...
# with the sizes compiled into the window (IRRGARTEN_WINDOW_ICON_SIZES).
program=$1
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || { echo "usage: check_window_icon.sh PROGRAM SIZE..."; exit 2; }
for tool in Xvfb xdotool xprop; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../scripts/common.sh"
set +e
app=
start_xvfb 1920x1200 /dev/null || exit 1
trap '[ -n "$app" ] && kill $app 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null' EXIT
QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 & app=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid $app 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  kill -0 $app 2>/dev/null || { echo "the editor exited"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; exit 1; }
icon=$(xprop -id "$window" _NET_WM_ICON)
# The sizes a window icon is shown at; the launcher's come from the theme.
for size in "${sizes[@]}"; do
  grep -q "Icon ($size x $size)" <<<"$icon" || { echo "no ${size}x${size} icon in _NET_WM_ICON: ${icon:0:200}"; exit 1; }
done
echo "_NET_WM_ICON holds the icon at ${sizes[*]} pixels"
