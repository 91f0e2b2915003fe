#!/usr/bin/env bash
# test-web.sh - the browser version against the native game: the same keys give the same screens,
# the same save (kept across a browser restart) and music as loud, in headless Chromium.
# Usage: scripts/test-web.sh [BUILD] [WEB_BUILD]   (make test-web builds both first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
web=$(cd "${2:-$root/build-web}" && pwd)
site="$web/site"
cache=${GLOOMFEN_WEB_CACHE:-$HOME/.cache/gloomfen-web}
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
started=$(date +%s)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/gloomfen-web-XXXXXX")
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2> /dev/null || true; fi
  rm -rf "$scratch" "$web/left-in-build.js"
}
trap cleanup EXIT
native="$scratch/native"
mkdir -p "$native" "$scratch/page"

# The native game, headless, seeded as the page is by its clock (12:00:00 is second 43200).
new_game_keys=$'key Enter\ntype Bo\nkey Enter\n'$(printf 'key Enter\n%.0s' {1..12})
run_native() {
  XDG_DATA_HOME="$native/xdg" "$build/gloomfen" --headless --input "$1" --data "$root/data" \
    --soundfont "$soundfont" "${@:2}" > "$1.out" 2>&1 || { cat "$1.out"; exit 1; }
}
cat > "$native/play.txt" <<SCRIPT
seed 43200
shot $native/loading.png
key Enter
shot $native/title.png
key Space
$new_game_keys
wait 10
shot $native/room.png
key Escape
shot $native/menu.png
key Down
key Down
key Enter
shot $native/saved.png
SCRIPT
run_native "$native/play.txt"
cp "$native/xdg/gloomfen/save.dat" "$native/save.dat"

cat > "$native/load.txt" <<SCRIPT
seed 43200
key Enter
key Down
key Enter
wait 10
shot $native/loaded.png
SCRIPT
run_native "$native/load.txt"
# A phone's taps as the touch pad's presses: the picture tapped at the loading screen (Insert), OK
# (a), Keys (y) and the on-screen keyboard's keys tapped on the picture (the presses that reach them
# on the names layout, which opens on A I N: B of B F U a row down and a three right, o of O S T
# a row up and a three right, each the left of its three, then Enter two rows down);
# the D-pad held down takes the warrior out of the house, where he stops at the door.
cat > "$native/phone.txt" <<SCRIPT
keyboard names
seed 43200
key Insert
pad a
pad y
pad dpdown
pad dpright
pad x
pad dpup
pad dpright
pad x
viewshot $native/phone-name.png
pad dpdown
pad dpdown
pad a
$(printf 'pad a\n%.0s' {1..12})
wait 10
shot $native/phone-room.png
padhold dpdown 100
wait 30
shot $native/phone-outside.png
SCRIPT
rm -rf "$native/xdg"
run_native "$native/phone.txt"
# The heartland song from its start: five seconds in the first room.
printf 'seed 43200\nkey Enter\n%s\nwait 350\n' "$new_game_keys" > "$native/music.txt"
rm -rf "$native/xdg"
run_native "$native/music.txt" --audio-out "$native/music.wav"
# The pad alone: a new game named "Ada" on the names layout of the on-screen keyboard (x types the
# left of the three: A of A I N, d of D G M below, a), then Enter with Start; and in the battle
# world (its maps, enemies and save beside the game's data) a walk into a battle, A typed on the
# keyboard to fight, and the battle to its end.
cat > "$native/pad-name.txt" <<SCRIPT
keyboard names
seed 43200
pad a
pad a
pad y
pad x
pad dpdown
pad x
pad dpup
pad x
viewshot $native/pad-name.png
pad start
shot $native/pad-intro.png
SCRIPT
rm -rf "$native/xdg"
run_native "$native/pad-name.txt"
battle_data="$scratch/battle-data"
cp -r "$root/data" "$battle_data"
cp "$root/tests/battle/fixtures/world/"* "$battle_data/"
{
  printf 'keyboard names\nseed 43200\npad a\npad dpdown\npad a\nwait 5\npadhold dpdown 12\npadhold dpdown 40\n'
  for _ in $(seq 60); do printf 'padhold dpright 90\npadhold dpleft 90\n'; done
  printf 'shot %s\npad y\npad x\nshot %s\n' "$native/pad-battle.png" "$native/pad-fight.png"
  # 1 (the left of 1 2 3, two rows up) to fight, the panel closed: the warrior, at 1 hit point and
  # poisoned, falls in the first turn.
  printf 'pad dpup\npad dpup\npad x\npad y\npad a\nwait 30\nshot %s\n' "$native/defeated.png"
} > "$native/pad-battle.txt"
rm -rf "$native/xdg"
XDG_DATA_HOME="$native/xdg" "$build/gloomfen" --headless --input "$native/pad-battle.txt" --data "$battle_data" \
  --soundfont "$soundfont" > "$native/pad-battle.out" 2>&1 || { cat "$native/pad-battle.out"; exit 1; }
# The same start in German, which a page for a German browser asked for auto shows.
cat > "$native/lang.txt" <<SCRIPT
seed 43200
shot $native/loading-de.png
key Enter
shot $native/title-de.png
SCRIPT
rm -rf "$native/xdg"
run_native "$native/lang.txt" --lang de

# A file left in the build folder, and one left in the published folder by an older build or by
# hand: after the next build neither is published.
touch "$web/left-in-build.js" "$site/left-in-site.js"
cmake --build "$web" > "$scratch/rebuild.log" 2>&1 || { cat "$scratch/rebuild.log"; exit 1; }

# The page, served from its folder as any static file server would.
port_file="$scratch/port"
python3 "$root/scripts/serve-folder.py" "$site" "$port_file" > "$scratch/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$port_file" ] && break; sleep 0.1; done
port=$(cat "$port_file")

status=0
GLOOMFEN_WEB_DIR="$site" NODE_PATH="$cache/node_modules" timeout 420 node "$root/tests/web/drive.js" "http://127.0.0.1:$port/index.html" \
  "$native" "$scratch/page" || status=$?
# Whatever the pages, their service worker and their audio worklet asked the folder's server for
# was answered with a file: nothing they fetch is missing from the published folder.
if missing=$(grep -E '" [45][0-9][0-9] ' "$scratch/server.log"); then
  echo "not ok - every request to the published folder was answered with a file ($missing)"
  status=1
else
  echo "ok - every request to the published folder ($(grep -c '"GET ' "$scratch/server.log")) was answered with a file"
fi
echo "# test-web.sh took $(( $(date +%s) - started )) s"
if [ -n "${GLOOMFEN_WEB_KEEP:-}" ]; then
  cp -r "$scratch" "$GLOOMFEN_WEB_KEEP" && echo "# kept the run in $GLOOMFEN_WEB_KEEP"
fi
exit "$status"
