#!/usr/bin/env bash
# web-weight.sh - what the browser page weighs: each file of a built page as it is and gzipped (as a
# server that compresses sends it), and the songs' SoundFont against the whole one, song by song.
# Usage: bench/web-weight.sh [WEB_BUILD]   (make web first; the song check needs Debian's fluidsynth)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$(cd "${1:-$root/build-web}" && pwd)
site="$web/site"
whole=/usr/share/sounds/sf2/TimGM6mb.sf2

total=0
gzipped=0
printf '%-32s %10s %10s\n' file bytes gzipped
for name in $(python3 -c 'import json,sys; print(" ".join([f["name"] for f in json.load(open(sys.argv[1]))["files"]] + ["files.json", "sw.js"]))' "$site/files.json"); do
  size=$(stat -c %s "$site/$name")
  packed=$(gzip -9c "$site/$name" | wc -c)
  total=$((total + size))
  gzipped=$((gzipped + packed))
  printf '%-32s %10d %10d\n' "$name" "$size" "$packed"
done
printf '%-32s %10d %10d\n' "all" "$total" "$gzipped"

if ! command -v fluidsynth > /dev/null; then
  echo "# fluidsynth is not installed: the songs are not rendered"
  exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo "# each song rendered by FluidSynth with the whole SoundFont and with the page's"
for song in "$root"/data/*.mid "$root"/data/*.MID; do
  [ -f "$song" ] || continue
  for font in "$whole" "$web/soundfont/songs.sf2"; do
    fluidsynth -ni -q -g 0.5 -r 48000 -F "$scratch/$(basename "$font").wav" "$font" "$song" > /dev/null 2>&1
  done
  if cmp -s "$scratch/TimGM6mb.sf2.wav" "$scratch/songs.sf2.wav"; then same="the same, sample for sample"; else same="DIFFERENT"; fi
  echo "$(basename "$song"): $(stat -c %s "$scratch/TimGM6mb.sf2.wav") bytes of sound, $same"
done
