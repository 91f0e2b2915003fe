#!/usr/bin/env bash
# fuzz/run.sh BUILD SECONDS - runs every fuzz target for SECONDS, all at once, on corpora seeded
# from the data folder and the test fixtures; prints each target's executions and coverage.
set -uo pipefail
build="$(cd "$1" && pwd)"
seconds="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(cd "$build" && pwd)/fuzz-work"
mkdir -p "$work"

# seed TARGET PREFIX FILES...: copies each file into the target's corpus behind PREFIX, the bytes
# the target reads before the file body.
seed() {
    local target="$1" prefix="$2"
    shift 2
    local dir="$work/$target/corpus"
    mkdir -p "$dir"
    local n=0
    for f in "$@"; do
        [ -f "$f" ] || continue
        n=$((n + 1))
        { printf "$prefix"; head -c 65536 "$f"; } > "$dir/seed-$n"
    done
}

data="$root/data"
seed fuzz_items '\x55' "$data/enemy.dat" "$data/map01.map" "$data/mapin01.map" "$root"/tests/script/fixtures/quoted-commas.npc
seed fuzz_pages '\x02\x00\x00\x00' "$root"/tests/script/fixtures/*.npc "$data"/*.npc
seed fuzz_catalogue '' "$data"/lang/*/game.mo
seed fuzz_map '\x01\x00\x29' "$data/map01.map" "$data/mapin01.map" "$data/map19.map"
seed fuzz_roster '\x03\x80\x40\xc0' "$data/enemy.dat" "$root"/tests/battle/fixtures/*/enemy.dat
mkdir -p "$work/fuzz_save/corpus"
printf '"Brand",1,41,0,90,100,450,1,1,1,1,0,0,"Dagger",1,"Cloth",1,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n' \
    > "$work/fuzz_save/corpus/newgame"
# The public MIDI test files beside the project, when they are there.
corpus="$root/../shared/test-corpora/midi"
seed fuzz_midi '' "$data"/*.mid "$data"/*.MID "$root"/tests/sound/fixtures/*.mid "$corpus"/*.mid
seed fuzz_song_player '' "$data"/*.mid "$data"/*.MID "$root"/tests/sound/fixtures/*.mid "$corpus"/*.mid
seed fuzz_image '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' "$data/black.mdt"
seed fuzz_image '\x47\x03\x10\x00\x10\x00' "$data/guy.mdt"
seed fuzz_image '\x1f\x01\x00\x00\xf0\x00' "$data/poti.mdt" "$data/nmedia.pal"
mkdir -p "$work/fuzz_input_script/corpus"
printf 'seed 7\nkey Enter\ntype Brand\nhold Up+Right 40\nwait 10\nkey Code255\nshot x.png\n' \
    > "$work/fuzz_input_script/corpus/walk"
printf 'seed 5\n#@time 2026-12-31 23:59:30\nkey Enter\nwait 70\n#@hash 70 00ab\nhold Up 700\n#@final 800 ff\n' \
    > "$work/fuzz_input_script/corpus/recording"

mkdir -p "$work/fuzz_settings/corpus"
printf '# settings\n[video]\nfullscreen = false\nscale = 3\npace = monitor\n[audio]\nvolume = 80\nmusic = off\n[paths]\nsaves = ~/games/gloomfen\n[access]\nspeech = on\nrate = -40\n[keys]\nup = Up, W\nconfirm = Return, Keypad Enter\n[gamepad]\nlayout = nintendo\na = confirm\ny = keyboard\n' \
    > "$work/fuzz_settings/corpus/every-section"
printf '[video]\nscale = \033[2J9\n[gamepad\n[sound]\nvolume = 5\nfullscreen\n= 1\nscale = \302\2332\n' \
    > "$work/fuzz_settings/corpus/bad-lines"

# Recordings the game made (a walk by the keys, a walk and the panel by the pad), and made by hand:
# a line with terminal escapes, a replay's edges, a recording cut before its last line.
seed fuzz_replay '' "$root"/fuzz/seeds/*.rec
printf 'seed 5\n#@time 2026-12-31 23:59:30\nkey Enter\nviewshot v.png\nshot s.png\npadbind x menu\npad x\npadhold dpleft 3\n#@hash 0 00ab\n#@hash 4294967295 ffffffffffffffff\n#@final 4294967295 0\n' \
    > "$work/fuzz_replay/corpus/edges"
printf 'seed 1\nkey \033]0;title\007\033[2J\302\233\nwait 1\n' > "$work/fuzz_replay/corpus/escapes"
printf 'seed 2\nhold Up+Right 40\n#@hash 70 1234\nwait 30\n' > "$work/fuzz_replay/corpus/cut"
# Shot names: out of the folder, into it through its links, over its files, and not names at all.
mkdir -p "$work/fuzz_shots/corpus"
n=0
for name in '../x' 'a/b' '/tmp/x' '..' '.' 'to-outside' 'up' 'up/x' 'nowhere' 'mine' 'sub' 'sub/x' \
            'fifo' 'new.png' 'x\000y' '\033[2J.png' "$(printf '%0300d' 0)"; do
    n=$((n + 1))
    printf "$name" > "$work/fuzz_shots/corpus/seed-$n"
done

declare -A dicts=([fuzz_settings]=settings.dict [fuzz_input_script]=input_script.dict [fuzz_items]=items.dict
                  [fuzz_pages]=items.dict [fuzz_map]=items.dict [fuzz_roster]=items.dict
                  [fuzz_save]=items.dict [fuzz_midi]=midi.dict [fuzz_song_player]=midi.dict
                  [fuzz_replay]=replay.dict [fuzz_shots]=shots.dict)
# FUZZ_TARGETS picks some of them; FUZZ_FLAGS adds libFuzzer options (-fork=2 -ignore_crashes=1 ...).
# Without it, every target fuzz/ holds a source of, so a new one is never left out.
read -r -a targets <<< "${FUZZ_TARGETS:-$(cd "$root/fuzz" && for f in fuzz_*.cpp; do printf '%s ' "${f%.cpp}"; done)}"
read -r -a extra <<< "${FUZZ_FLAGS:-}"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$work/$t/artifacts"
    args=(-max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix="$work/$t/artifacts/" "${extra[@]}")
    [ -n "${dicts[$t]:-}" ] && args+=(-dict="$root/fuzz/${dicts[$t]}")
    (cd "$work/$t" && exec "$build/$t" "${args[@]}" "$work/$t/corpus" > log.txt 2>&1) &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || failed=1
done
for t in "${targets[@]}"; do
    log="$work/$t/log.txt"
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    crashes=$(ls "$work/$t/artifacts" | wc -l)
    printf '%-18s %ss  executions %-10s %-22s findings %s\n' "$t" "$seconds" "${execs:-?}" "${cov:-?}" "$crashes"
done
[ "$failed" -eq 0 ] || { echo "a fuzz target failed; see $work/*/log.txt and artifacts/"; exit 1; }
