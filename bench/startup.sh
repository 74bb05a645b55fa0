#!/usr/bin/env bash
# Start-up time and peak memory of irrgarten against a bare Qt main window of the same size with
# one "Datei" menu (bench/bare_window.cpp), measured in the same run on a private X server.
#
#   bench/startup.sh [BUILD_DIR]      (default: the build folder beside bench/)
#
# Environment:
#   RUNS       counted runs per program (default 21); the two programs take turns
#   WARMUP     uncounted runs per program first, to fill the file cache (default 1)
#   SETTLE     seconds a program keeps running after its window appeared, so that its first
#              paint is done before its peak memory is read (default 0.3)
#   CPUS       processors to pin everything to (taskset), e.g. "2,3"; pinned runs vary less
#              on a busy machine (default: not pinned)
#   BARE_ARGS  arguments for bare_window, e.g. "--text" for one line of text in it as well
#              (default none)
#
# Time: from just before the program is started to the moment the X server reports its first
# top-level window mapped, i.e. visible (MapNotify on the root window; there is no window
# manager). A watcher stamps the event when it arrives, so how often this script looks for the
# stamp changes nothing, and looking costs both programs the same.
# Memory: VmHWM (peak resident set) from /proc just before the program is ended.
set -euo pipefail

if [[ -n ${CPUS:-} && -z ${STARTUP_PINNED:-} ]]; then
    STARTUP_PINNED=1 exec taskset -c "$CPUS" bash "${BASH_SOURCE[0]}" "$@"
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-21}
warmup=${WARMUP:-1}
settle=${SETTLE:-0.3}
read -r -a bare_args <<<"${BARE_ARGS:-}"
bare="$build/bench/bare_window"
app="$build/irrgarten"
for exe in "$bare" "$app"; do
    [[ -x $exe ]] || { echo "missing $exe: build the targets irrgarten and bare_window first" >&2; exit 1; }
done

# The private X server and its tools, installed the way the project installs everything.
source "$here/../scripts/common.sh"
ensure_packages xvfb x11-utils coreutils

tmp=$(mktemp -d)
xvfb_pid="" xev_pid="" reader_pid="" child=""
stop() {
    [[ -n $1 ]] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    set +e
    stop "$child"
    stop "$xev_pid"
    stop "$reader_pid"
    stop "$xvfb_pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

start_xvfb 1920x1200 "$tmp/xvfb.log" || exit 1
xvfb_pid=$XVFB_PID
display=$DISPLAY

# Equal, quiet surroundings for both programs.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The watcher: xev reports the root window's child events; the reader appends one line
# "seconds window" per top-level window mapped, stamped as the event arrives.
: >"$tmp/maps"
mkfifo "$tmp/events"
stdbuf -oL xev -root -event substructure >"$tmp/events" 2>/dev/null &
xev_pid=$!
{
    stamp=""
    while IFS= read -r line; do
        if [[ $line == MapNotify* ]]; then
            stamp=$EPOCHREALTIME
        elif [[ -n $stamp && $line =~ window\ (0x[0-9a-f]+),\ override ]]; then
            echo "$stamp ${BASH_REMATCH[1]}" >>"$tmp/maps"
            stamp=""
        fi
    done
} <"$tmp/events" &
reader_pid=$!

# The watcher is ready once it reports a window: probe with the bare program until it does.
for ((i = 0; i < 20; ++i)); do
    "$bare" >/dev/null 2>&1 &
    child=$!
    for ((j = 0; j < 100; ++j)); do
        [[ -s $tmp/maps ]] && break
        sleep 0.02
    done
    stop "$child"
    child=""
    [[ -s $tmp/maps ]] && break
done
[[ -s $tmp/maps ]] || { echo "the X event watcher does not report" >&2; exit 1; }

# A sleep without starting a process, so polling costs the same little for both programs.
mkfifo "$tmp/tick"
exec {tick}<>"$tmp/tick"
nap() { read -r -t "$1" -u "$tick" _ || true; }

# New lines of the watcher's record are read from one open descriptor: no process per look.
exec {maps}<"$tmp/maps"
while read -r -u "$maps" _; do :; done

# Runs one program once; prints "milliseconds KiB".
measure() {
    local start stamp win line pid found="" deadline
    start=$EPOCHREALTIME
    "$@" >>"$tmp/programs.log" 2>&1 &
    child=$!
    pid=$child
    deadline=$((${start%.*} + 20))
    while [[ -z $found ]]; do
        if read -r -u "$maps" stamp win; then
            # Only this program's own window counts (Qt sets _NET_WM_PID).
            [[ $(xprop -id "$win" _NET_WM_PID 2>/dev/null) == *" = $pid" ]] && found=$stamp
        elif ! kill -0 "$pid" 2>/dev/null || ((${EPOCHREALTIME%.*} > deadline)); then
            echo "no window from $1 (pid $pid)" >&2
            cat "$tmp/programs.log" >&2
            exit 1
        else
            nap 0.002
        fi
    done
    nap "$settle"
    line=$(grep VmHWM "/proc/$pid/status")
    stop "$pid"
    child=""
    awk -v a="$start" -v b="$found" -v m="$line" 'BEGIN { split(m, f, " "); printf "%.3f %d\n", (b - a) * 1000, f[2] }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

began=$EPOCHREALTIME
: >"$tmp/bare"
: >"$tmp/app"
for ((r = 0; r < warmup; ++r)); do
    measure "$bare" "${bare_args[@]}" >/dev/null
    measure "$app" >/dev/null
done
for ((r = 0; r < runs; ++r)); do
    # Alternate which goes first, so neither always follows the other.
    if ((r % 2)); then
        measure "$app" >>"$tmp/app"
        measure "$bare" "${bare_args[@]}" >>"$tmp/bare"
    else
        measure "$bare" "${bare_args[@]}" >>"$tmp/bare"
        measure "$app" >>"$tmp/app"
    fi
done

echo "runs: $runs each (+$warmup warm-up), display $display, build $build${BARE_ARGS:+, bare_window $BARE_ARGS}${CPUS:+, pinned to CPUs $CPUS}"
printf '%-12s %10s %10s %10s %16s\n' program "median ms" "min ms" "max ms" "median peak MiB"
for name in bare app; do
    label=$([[ $name == bare ]] && echo bare_window || echo irrgarten)
    ms=$(cut -d' ' -f1 "$tmp/$name" | median)
    kib=$(cut -d' ' -f2 "$tmp/$name" | median)
    min=$(cut -d' ' -f1 "$tmp/$name" | sort -n | head -1)
    max=$(cut -d' ' -f1 "$tmp/$name" | sort -n | tail -1)
    printf '%s %s\n' "$ms" "$kib" >"$tmp/$name.median"
    awk -v l="$label" -v ms="$ms" -v lo="$min" -v hi="$max" -v k="$kib" \
        'BEGIN { printf "%-12s %10.1f %10.1f %10.1f %16.1f\n", l, ms, lo, hi, k / 1024 }'
done
read -r bare_ms bare_kib <"$tmp/bare.median"
read -r app_ms app_kib <"$tmp/app.median"
# Run r of one program and run r of the other ran side by side: their ratio is free of the
# machine's drift over the whole measurement.
pairs=$(paste -d' ' "$tmp/app" "$tmp/bare" | awk '{ print $1 / $3 }' | median)
awk -v a="$app_ms" -v b="$bare_ms" -v ka="$app_kib" -v kb="$bare_kib" -v p="$pairs" 'BEGIN {
    ratio = a / b; diff = (ka - kb) / 1024
    printf "time ratio irrgarten / bare_window: %.3f of the medians, %.3f the median pair (goal <= 1.05: %s)\n",
           ratio, p, p <= 1.05 ? "met" : "missed"
    printf "peak memory irrgarten - bare_window: %+.1f MiB (goal <= 2 MiB: %s)\n", diff, diff <= 2 ? "met" : "missed"
}'
awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "measuring took %.1f s\n", b - a }'
