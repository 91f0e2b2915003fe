#!/usr/bin/env bash
# measure-floor.sh - the game's cost in each state against the floor program, in a window under Xvfb, as ratios.
#
# Usage: scripts/measure-floor.sh [GAME ...]   (default: build/gloomfen; several games are measured side by side)
# Settings from the environment:
#   MEASURE_SECONDS  seconds measured per state (20)       RUNS      runs, the table shows medians (3)
#   SOUNDFONT        the SoundFont (TimGM6mb)               SCALE     window size SCALE x 320x240 (3: 960x720)
#   PARALLEL=1       the runs at once, each on its own Xvfb OUT       folder for the results (a new scratch folder)
# Needs Xvfb and xdotool (scripts/install-deps.sh measure). Each game walks the same route with the same
# seed: the loading screen, the title, a saved game (the building of tests/battle/fixtures/world) walked
# back and forth with the music on, out into the grass until a battle waits for a command; then the same
# with the music off from the start. The floor (bench/floor/floor.cpp) presents the same 320x200 picture
# to the same window with SDL's software renderer and plays the same songs through the same audio path.
# The cost of a state is the processor time of all the program's threads over the measured seconds,
# from /proc/PID/task/*/schedstat, as a percentage of one core. A waiting state is set against two
# floors that wait beside the game on the same display over the same seconds (one playing the battle
# song), walking against the floors presenting 70 frames a second with the map's song, alone. A preload
# probe (bench/floor/frame_probe.cpp) gives the first frame and the frames shown. Screenshots of each
# state (F12) are kept in OUT so anyone can see that the game was where the table says.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
floor="$build/gloomfen-floor"
probe="$build/libgloomfen-frame-probe.so"
seconds=${MEASURE_SECONDS:-20}
runs=${RUNS:-3}
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}
scale=${SCALE:-3}
out=${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/gloomfen-measure.XXXXXX")}
games=("$@")
[ ${#games[@]} -gt 0 ] || games=("$build/gloomfen")
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "measure-floor: $tool is missing (scripts/install-deps.sh measure)" >&2; exit 1; }
done
for file in "$floor" "$probe" "${games[@]}" "$soundfont"; do
    [ -e "$file" ] || { echo "measure-floor: $file is missing (make build)" >&2; exit 1; }
done
mkdir -p "$out"

# The data folder with the saved game's area, and the two settings files.
stage="$out/stage"
rm -rf "$stage"
mkdir -p "$stage/save"
cp -r "$root/data" "$stage/data"
fixture="$root/tests/battle/fixtures/world"
cp "$fixture"/map17.map "$fixture"/map18.map "$fixture"/map19.map "$fixture"/enemy.dat "$stage/data/"
printf '[audio]\nmusic = on\n' > "$stage/music-on.ini"
printf '[audio]\nmusic = off\n' > "$stage/music-off.ini"

cpu_ns() {  # all threads of a process, nanoseconds on a processor
    cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}

frames_shown() { awk '{ print $2 + 0 }' "$work/frame" 2> /dev/null || echo 0; }

pct() { awk -v a="$1" -v b="$2" -v s="$seconds" 'BEGIN { printf "%.3f\n", (b - a) / (s * 1e7) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f\n", a / b; else print "nan" }'; }

# Measures process $pid for the measured seconds: its share of one core (percent) as NAME and the
# frames it showed a second as NAME_fps. While a game is measured the two reference floors run
# beside it (waiting, and waiting with the battle song): they are measured over the same seconds
# (NAME.ref_wait, NAME.ref_music) and the game's ratios to them kept (NAME.r_wait, NAME.r_music),
# so the load of the machine at that moment weighs on both sides alike.
take() {
    local before after frames_before frames_after wait_before wait_after music_before music_after p
    before=$(cpu_ns "$pid")
    frames_before=$(frames_shown)
    if [ -n "${ref_wait:-}" ]; then
        wait_before=$(cpu_ns "$ref_wait")
        music_before=$(cpu_ns "$ref_music")
    fi
    sleep "$seconds"
    after=$(cpu_ns "$pid")
    frames_after=$(frames_shown)
    p=$(pct "$before" "$after")
    note "$1" "$p"
    note "$1_fps" "$(awk -v a="$frames_before" -v b="$frames_after" -v s="$seconds" 'BEGIN { printf "%.1f\n", (b - a) / s }')"
    if [ -n "${ref_wait:-}" ]; then
        wait_after=$(cpu_ns "$ref_wait")
        music_after=$(cpu_ns "$ref_music")
        note "$1.ref_wait" "$(pct "$wait_before" "$wait_after")"
        note "$1.ref_music" "$(pct "$music_before" "$music_after")"
        note "$1.r_wait" "$(ratio "$p" "$(pct "$wait_before" "$wait_after")")"
        note "$1.r_music" "$(ratio "$p" "$(pct "$music_before" "$music_after")")"
    fi
}

rss_mb() { awk '/^VmRSS/ { printf "%.1f\n", $2 / 1024 }' /proc/"$1"/status; }

now_ns() { date +%s%N; }

# One run's results go into lines "name value" of $result.
note() { echo "$1 $2" >> "$result"; }

key() { DISPLAY=$display xdotool key --delay 40 "$@"; sleep 0.3; }
hold() {  # hold KEY SECONDS
    DISPLAY=$display xdotool keydown "$1"
    sleep "$2"
    DISPLAY=$display xdotool keyup "$1"
}

# Starts a program with the first-frame probe; sets pid and first_ms.
launch() {
    local stamp="$work/frame" t0
    rm -f "$stamp"
    t0=$(now_ns)
    DISPLAY=$display SDL_AUDIODRIVER=dummy GLOOMFEN_FRAME_PROBE="$stamp" LD_PRELOAD="$probe" "$@" \
        > "$work/stdout" 2> "$work/stderr" &
    pid=$!
    for _ in $(seq 100); do
        [ "$(awk '{ print $1 + 0 }' "$stamp" 2> /dev/null)" -gt 0 ] 2> /dev/null && break
        sleep 0.05
    done
    first_ms=$(awk -v a="$t0" '{ printf "%.0f\n", ($1 - a) / 1e6 }' "$stamp" 2> /dev/null || echo nan)
    # The keys go to the program's window.
    local window
    window=$(DISPLAY=$display xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    DISPLAY=$display xdotool windowfocus --sync "$window" mousemove --window "$window" 10 10 || true
}

finish() {
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
}

shot() {  # the game's own screenshot of the state, kept under the state's name
    key F12
    sleep 0.5
    local newest
    newest=$(ls -t "$work/save/screenshots"/*.png 2> /dev/null | head -n 1 || true)
    [ -n "$newest" ] && mv "$newest" "$out/$1.png"
    return 0
}

# Walks back and forth until stopped (the building's floor is open both ways).
walk() {
    while :; do
        hold Left 0.5
        hold Right 0.5
    done
}

to_battle() {  # out of the building and along the grass of area 17 until a battle begins
    hold Down 0.75
    for _ in $(seq 16); do
        hold Right 1.3
        hold Left 1.3
    done
}

# Starts a game on the saved game with the music on or off, its keys at the title given.
start_saved() {  # start_saved GAME on|off
    rm -rf "$work/save"
    mkdir -p "$work/save"
    cp "$fixture/save.dat" "$work/save/"
    launch "$1" --window --scale "$scale" --data "$stage/data" --save-dir "$work/save" --soundfont "$soundfont" \
        --seed 7 --config "$stage/music-$2.ini"
}

game_run() {  # game_run TAG GAME
    local tag=$1 game=$2 walker
    start_saved "$game" on
    note "$tag.first_ms" "$first_ms"
    sleep 3
    take "$tag.loading"
    shot "$tag-r$r-loading"
    key space
    sleep 2
    take "$tag.title"
    note "$tag.rss_mb" "$(rss_mb "$pid")"
    shot "$tag-r$r-title"
    key Down Return
    sleep 3
    walk &
    walker=$!
    sleep 2
    take "$tag.walking_music"
    kill "$walker"
    wait "$walker" 2> /dev/null || true
    DISPLAY=$display xdotool keyup Left keyup Right
    shot "$tag-r$r-walking"
    finish

    for music in on off; do
        start_saved "$game" "$music"
        sleep 2
        key space
        key Down Return
        sleep 3
        if [ $music = off ]; then
            take "$tag.standing_muted"
            shot "$tag-r$r-standing-muted"
        fi
        to_battle
        sleep 2
        take "$tag.battle_$music"
        shot "$tag-r$r-battle-music-$music"
        finish
    done
}

floor_run() {  # floor_run NAME FLOOR-ARGUMENTS...
    local name=$1
    shift
    launch "$floor" --scale "$scale" "$@"
    sleep 3
    take "floor.$name"
    if [ "$name" = wait_music ]; then
        note floor.first_ms "$first_ms"
        note floor.rss_mb "$(rss_mb "$pid")"
    fi
    finish
}

one_run() {
    r=$1
    work="$out/run$r"
    result="$work/result"
    mkdir -p "$work"
    : > "$result"
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    local xvfb=$!
    exec 3>&-
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    display=":$(cat "$work/display")"
    floor_run wait_music --present texture --pace wait --song "$stage/data/Battle.mid" --soundfont "$soundfont"
    floor_run walk_texture --present texture --pace frames --song "$stage/data/FATHEME.MID" --soundfont "$soundfont"
    floor_run walk_surface --present surface --pace frames --song "$stage/data/FATHEME.MID" --soundfont "$soundfont"
    # The reference floors beside the games (their windows under the game's).
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$floor" --scale "$scale" --present texture --pace wait \
        > /dev/null 2>&1 &
    ref_wait=$!
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$floor" --scale "$scale" --present texture --pace wait \
        --song "$stage/data/Battle.mid" --soundfont "$soundfont" > /dev/null 2>&1 &
    ref_music=$!
    sleep 2
    local i=0
    for game in "${games[@]}"; do
        game_run "game$i" "$game"
        i=$((i + 1))
    done
    kill "$ref_wait" "$ref_music" 2> /dev/null || true
    wait "$ref_wait" "$ref_music" 2> /dev/null || true
    ref_wait=""
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
}

if [ "${PARALLEL:-0}" = 1 ]; then
    # A few seconds apart, so that no two programs start at the same moment.
    for r in $(seq "$runs"); do
        one_run "$r" &
        sleep 7
    done
    wait
else
    for r in $(seq "$runs"); do one_run "$r"; done
fi

# The medians of the runs, as tables.
median() {
    cat "$out"/run*/result | awk -v k="$1" '$1 == k { print $2 }' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

{
    echo "Medians of $runs runs of $seconds s, $((320 * scale))x$((240 * scale)) window under Xvfb, SDL's dummy audio, $(basename "$soundfont"), $(nproc) cores"
    echo "A waiting state is set against the floor waiting beside the game in the same seconds (with the battle song"
    echo "for the battle with music); walking against the floors presenting 70 frames a second with the map's song, run alone."
    echo
    header="| state | floor"
    rule="|---|---"
    i=0
    for game in "${games[@]}"; do
        header+=" | game$i % | floor % | game$i / floor"
        rule+="|---|---|---"
        i=$((i + 1))
    done
    echo "$header |"
    echo "$rule|"
    for row in "loading screen, waiting for a key:loading:wait" "title:title:wait" \
               "standing on the map, muted:standing_muted:wait" "battle, waiting for a command, muted:battle_off:wait" \
               "battle with music:battle_on:music" \
               "walking with music:walking_music:walk_texture" "walking with music:walking_music:walk_surface"; do
        IFS=: read -r label state base <<< "$row"
        line="| $label | $base"
        i=0
        for game in "${games[@]}"; do
            g=$(median "game$i.$state")
            if [ "$base" = wait ] || [ "$base" = music ]; then
                line+=" | $g | $(median "game$i.$state.ref_$base") | $(median "game$i.$state.r_$base")"
            else
                f=$(median "floor.$base")
                line+=" | $g | $f | $(ratio "$g" "$f")"
            fi
            i=$((i + 1))
        done
        echo "$line |"
    done
    echo
    line="| frames shown a second while walking | floor texture $(median floor.walk_texture_fps) | floor surface $(median floor.walk_surface_fps)"
    i=0
    for game in "${games[@]}"; do
        line+=" | game$i $(median "game$i.walking_music_fps")"
        i=$((i + 1))
    done
    echo "$line |"
    echo
    echo "| start-up (window) | first frame ms | RSS at the title MB |"
    echo "|---|---|---|"
    echo "| floor + $(basename "$soundfont") | $(median floor.first_ms) | $(median floor.rss_mb) |"
    i=0
    for game in "${games[@]}"; do
        echo "| game$i ($game) | $(median "game$i.first_ms") | $(median "game$i.rss_mb") |"
        i=$((i + 1))
    done
    echo
    echo "Screenshots of every state and each run's figures: $out"
} | tee "$out/table.md"
