#!/usr/bin/env bash
# Makes docs/irrgarten.png, the picture at the top of README.md: starts the editor under its
# own Xvfb (1920 × 1200, a screen on which the window keeps its place and size), opens
# docs/beispiel.map through the real open dialog and takes a picture of the window. Needs a
# build: build/irrgarten from scripts/run, or the program given (build-werror/irrgarten from
# scripts/test); installs xvfb, xdotool and imagemagick where missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/irrgarten}
out=$root/docs/irrgarten.png
# Installs what is missing the way the project's scripts do.
source "$root/scripts/common.sh"
ensure_packages xvfb xdotool imagemagick

start_xvfb 1920x1200 /dev/null
xvfb=$XVFB_PID
app=
scratch=
trap '[ -n "$app" ] && kill $app 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; [ -n "$scratch" ] && rm -rf "$scratch"; true' EXIT
unset QT_QPA_PLATFORM

# A fresh home, so the open dialog starts in the current folder rather than the last one
# visited, and only the file name needs typing.
scratch=$(mktemp -d)
cd "$root/docs"
HOME=$scratch XDG_CONFIG_HOME=$scratch "$program" >/dev/null 2>&1 &
app=$!
window=$(xdotool search --sync --onlyvisible --pid $app | head -n 1)
sleep 0.5
xdotool windowfocus --sync "$window"
# Datei → Öffnen, type the map's name, Return.
xdotool key --window "$window" ctrl+o
# Without a window manager the dialog gets no focus of its own: give it the keyboard.
dialog=$(xdotool search --sync --onlyvisible --name '^Öffnen$' | head -n 1)
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 40 beispiel.map
sleep 0.8
# The first Return takes the completer's suggestion and closes its popup, if it shows one;
# the next accepts the dialog.
xdotool key Return
sleep 0.5
if xdotool search --onlyvisible --name '^Öffnen$' >/dev/null 2>&1; then xdotool key Return; fi
xdotool windowfocus --sync "$window"
# Give the window time to repaint what the dialog covered.
sleep 1.5
import -window "$window" "$out"
echo "saved $out"
