#!/usr/bin/env bash
# measure-pad-wait.sh - what a game pad costs the game while it waits at the title: the game with a pad and without, side by side in windows under Xvfb.
#
# Usage: scripts/measure-pad-wait.sh [GAME]   (default: build/gloomfen)
# Settings from the environment: MEASURE_SECONDS seconds measured (20), RUNS runs (3), SOUNDFONT (TimGM6mb).
# Each run starts three copies of the game on one private X server: one without a pad, one with a
# pad plugged in as SDL starts whose device file is a FIFO nothing writes to (a pad at rest), one
# with a pad that has no device file to wait on (both the frame probe's virtual pad,
# bench/floor/frame_probe.cpp). It takes them past the loading screen to the title and measures
# them over the same seconds: the processor time of all their threads (/proc/PID/task/*/schedstat)
# as a percentage of one core, and their threads' voluntary context switches a second (each one a
# wake-up after a sleep). The table gives the medians and the range of the runs, and the ratio of
# each pad's figure to the one without a pad in the same run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game=${1:-$root/build/gloomfen}
probe="$root/build/libgloomfen-frame-probe.so"
seconds=${MEASURE_SECONDS:-20}
runs=${RUNS:-3}
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "measure-pad-wait: $tool is missing (scripts/install-deps.sh measure)" >&2; exit 1; }
done
for file in "$game" "$probe" "$soundfont"; do
    [ -e "$file" ] || { echo "measure-pad-wait: $file is missing (make build)" >&2; exit 1; }
done
out=$(mktemp -d "${TMPDIR:-/tmp}/gloomfen-pad.XXXXXX")

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
wakes() { cat /proc/"$1"/task/*/status 2> /dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }

exec 3> "$out/display"
Xvfb -displayfd 3 -screen 0 2048x1024x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$out/display")"
trap 'kill $xvfb 2> /dev/null || true' EXIT

start() {  # start NAME PAD ("": none, 1: a pad without a device, a path: its device): sets pid
    mkdir -p "$out/$1"
    SDL_AUDIODRIVER=dummy GLOOMFEN_PROBE_PAD=$2 GLOOMFEN_FRAME_PROBE="$out/$1/frame" LD_PRELOAD="$probe" \
        "$game" --window --scale 3 --data "$root/data" --save-dir "$out/$1" --soundfont "$soundfont" \
        --seed 7 > "$out/$1/stdout" 2> "$out/$1/stderr" &
    pid=$!
}

to_title() {  # to_title PID: Space at the loading screen, in that game's window
    local window
    window=$(xdotool search --sync --onlyvisible --pid "$1" | head -n 1)
    sleep 2
    xdotool windowfocus --sync "$window"
    xdotool key --window "$window" space
}

mkfifo "$out/pad-device"
exec 4<> "$out/pad-device"  # held open, so the FIFO reads as a device with nothing to say
for r in $(seq "$runs"); do
    pids=()
    for pad in "" "$out/pad-device" 1; do
        start "game${#pids[@]}-run$r" "$pad"
        pids+=("$pid")
    done
    for p in "${pids[@]}"; do to_title "$p"; done
    sleep 3
    before=()
    for p in "${pids[@]}"; do before+=("$(cpu_ns "$p") $(wakes "$p")"); done
    sleep "$seconds"
    line=""
    for i in 0 1 2; do
        read -r c0 w0 <<< "${before[$i]}"
        line+=" $(awk -v s="$seconds" -v c0="$c0" -v c1="$(cpu_ns "${pids[$i]}")" -v w0="$w0" \
                     -v w1="$(wakes "${pids[$i]}")" 'BEGIN { printf "%.3f %.1f", (c1 - c0) / (s * 1e7), (w1 - w0) / s }')"
    done
    kill "${pids[@]}"
    wait "${pids[@]}" 2> /dev/null || true
    # no-pad %, wake-ups; device pad %, wake-ups; deviceless pad %, wake-ups; the two pads' ratios
    echo "$line" | awk '{ printf "%s %.2f %.2f %.2f %.2f\n", $0, $3 / $1, $4 / $2, $5 / $1, $6 / $2 }' >> "$out/result"
done

stat() {  # stat COLUMN: median (min-max)
    awk -v c="$1" '{ print $c }' "$out/result" | sort -g |
        awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%s (%s-%s)", m, v[1], v[NR] }'
}
{
    echo "The title, $runs runs of $seconds s side by side, 960x720 windows under Xvfb, SDL's dummy audio, $(basename "$soundfont"), $(nproc) cores"
    echo "Medians (range)."
    echo
    echo "| | % of a core | wake-ups a second | % / no pad's | wake-ups / no pad's |"
    echo "|---|---|---|---|---|"
    echo "| no pad | $(stat 1) | $(stat 2) | | |"
    echo "| a pad at rest, its device waited on | $(stat 3) | $(stat 4) | $(stat 7) | $(stat 8) |"
    echo "| a pad without a device (read every retrace) | $(stat 5) | $(stat 6) | $(stat 9) | $(stat 10) |"
    echo
    echo "Each run's figures: $out/result"
} | tee "$out/table.md"
