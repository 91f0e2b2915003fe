#!/usr/bin/env bash
# measure.sh - the browser page against the bare canvas page, side by side (bench/web/measure.js).
# Usage: bench/web/measure.sh [WEB_BUILD] [SECONDS] [ROUNDS]   (make web first)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
web=$(cd "${1:-$root/build-web}" && pwd)
cache=${GLOOMFEN_WEB_CACHE:-$HOME/.cache/gloomfen-web}
scratch=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2> /dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
# The page's files and the floor in one folder, served as any static file server would.
cp -r "$web/site/." "$scratch/page"
cp "$root/bench/web/floor.html" "$scratch/page/"
printf "<!doctype html><title>blank</title>\n" > "$scratch/page/blank.html"
python3 "$root/scripts/serve-folder.py" "$scratch/page" "$scratch/port" > /dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$scratch/port" ] && break; sleep 0.1; done
NODE_PATH="$cache/node_modules" node "$root/bench/web/measure.js" "http://127.0.0.1:$(cat "$scratch/port")/" "${2:-10}" "${3:-3}"
