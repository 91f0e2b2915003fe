#!/usr/bin/env bash
# measure-memory.sh - the game's resident memory at the title, in a window under Xvfb, with each SoundFont.
#
# Usage: scripts/measure-memory.sh [GAME] (default build/gloomfen)   RUNS=N (3)   SOUNDFONTS="A.sf2 B.sf2"
# The game opens its window with the dummy sound driver (the synthesizer renders as usual), Enter
# leaves the loading screen, and two seconds later VmRSS is read from /proc. One line a run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game=${1:-$root/build/gloomfen}
runs=${RUNS:-3}
fonts=${SOUNDFONTS:-/usr/share/sounds/sf2/TimGM6mb.sf2 /usr/share/sounds/sf2/FluidR3_GM.sf2}
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "measure-memory: $tool is missing (scripts/install-deps.sh measure)" >&2; exit 1; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gloomfen-memory.XXXXXX")
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 3> "$scratch/display" > /dev/null 2>&1 &
xvfb=$!
while [ ! -s "$scratch/display" ]; do sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display")
for run in $(seq "$runs"); do
    for font in $fonts; do
        [ -e "$font" ] || { echo "measure-memory: no $font" >&2; continue; }
        XDG_CONFIG_HOME=$scratch XDG_DATA_HOME=$scratch SDL_AUDIODRIVER=dummy \
            "$game" --window --data "$root/data" --soundfont "$font" > /dev/null 2>&1 &
        pid=$!
        sleep 2; xdotool key Return; sleep 2
        echo "run $run $(basename "$font"): $(awk '/VmRSS/ {print $2, $3}' /proc/$pid/status) at the title"
        kill $pid; wait $pid 2>/dev/null || true
    done
done
