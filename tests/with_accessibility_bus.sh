#!/usr/bin/env bash
# Runs a command in a desktop session as a screen reader user has it: a private X server, a
# D-Bus session bus of its own with the AT-SPI bus on it (at-spi-bus-launcher), and Qt told
# that assistive technology listens. Exits 77 (skipped), saying why, where that session cannot
# be set up; otherwise with the command's status. Ends only what it started.
#   with_accessibility_bus.sh COMMAND [ARGS...]
set -u
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-daemon dbus-send; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x $launcher ] || { echo "skipped: $launcher is missing (package at-spi2-core)"; exit 77; }
source "$(dirname "$0")/../scripts/common.sh"
set +e
tmp=$(mktemp -d)
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; --i)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
start_xvfb 1920x1200 "$tmp/xvfb.log" || { echo "skipped: Xvfb did not start"; exit 77; }
pids+=("$XVFB_PID")

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$tmp/address" >"$tmp/dbus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/address" ] && break; sleep 0.05; done
[ -s "$tmp/address" ] || { echo "skipped: the D-Bus session bus did not start: $(cat "$tmp/dbus.log")"; exit 77; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/address")
export DBUS_SESSION_BUS_ADDRESS

# The launcher owns org.a11y.Bus on the session bus and starts the AT-SPI bus itself.
$launcher --launch-immediately >"$tmp/launcher.log" 2>&1 &
pids+=($!)
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do owned && break; sleep 0.05; done
owned || { echo "skipped: the AT-SPI bus did not start: $(cat "$tmp/launcher.log")"; exit 77; }

# Without a screen reader running, Qt would wait for one to say it listens.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
"$@"
