#!/usr/bin/env bash
# scripts/build-assets.sh - rebuilds the binary data files from their sources in assets/.
#
# usage: scripts/build-assets.sh TOOL [OUT [ICONS]]
#   TOOL  the gloomfen-tool program (make assets passes build/gloomfen-tool)
#   OUT   the folder to write into, data/ by default (the assets test writes into a temporary one)
#   ICONS the folder of the program's icons, packaging/icons/ by default
#
# Only files whose source exists are built, so the script works while the content is still growing.
set -euo pipefail

tool=${1:?usage: build-assets.sh TOOL [OUT]}
root=$(cd "$(dirname "$0")/.." && pwd)
assets="$root/assets"
out=${2:-"$root/data"}
icons=${3:-"$root/packaging/icons"}
mkdir -p "$out" "$icons"

failed=0
run() {
    if ! "$@"; then
        echo "build-assets: failed: $*" >&2
        failed=1
    fi
}

# The palette first: the images are checked against it.
if [[ -f "$assets/palette.gpl" ]]; then
    run "$tool" pal "$assets/palette.gpl" "$out/nmedia.pal"
fi

shopt -s nullglob
for png in "$assets"/images/*.png; do
    name=$(basename "$png" .png)
    if [[ $name == guy ]]; then
        run "$tool" mdt --sheet "$png" "$out/guy.mdt" --palette "$out/nmedia.pal"
    else
        run "$tool" mdt "$png" "$out/$name.mdt" --palette "$out/nmedia.pal"
    fi
done

if [[ -f "$assets/font.txt" ]]; then
    run "$tool" font "$assets/font.txt" "$out/font.dat"
fi

for txt in "$assets"/maps/*.txt; do
    name=$(basename "$txt" .txt)
    [[ $name == legend ]] && continue
    run "$tool" map "$txt" "$out/$name.map" --legend "$assets/maps/legend.txt"
done

# The songs keep the exact names the game loads.
declare -A song=(
    [battle]=Battle.mid
    [dungeon]=DUNGEON.MID
    [fatheme]=FATHEME.MID
    [intro]=INTRO.MID
    [orcestra]=ORCESTRA.MID
)
for abc in "$assets"/music/*.abc; do
    name=$(basename "$abc" .abc)
    target=${song[${name,,}]:-}
    if [[ -z $target ]]; then
        echo "build-assets: $abc: not one of the five songs (battle, dungeon, fatheme, intro, orcestra)" >&2
        failed=1
        continue
    fi
    if ! log=$(abc2midi "$abc" -o "$out/$target" 2>&1) || grep -qi "error" <<<"$log"; then
        echo "build-assets: abc2midi failed on $abc:" >&2
        echo "$log" >&2
        failed=1
    fi
done

# The language packs: each catalogue compiled from its source beside it (data/lang/CODE/game.po),
# and the letters of every pack drawn from assets/lang/font.txt.
for po in "$root"/data/lang/*/game.po; do
    code=$(basename "$(dirname "$po")")
    mkdir -p "$out/lang/$code"
    run msgfmt --check --output-file="$out/lang/$code/game.mo" "$po"
    if [[ -f "$assets/lang/font.txt" ]]; then
        run "$tool" font --pack "$assets/lang/font.txt" "$out/lang/$code/font.dat"
    fi
done

# The program's icon for the desktop, in the sizes of the icon theme: the player's figure.
for size in 16 32 48 64 128 256; do
    run "$tool" icon "$assets/images/guyd1.png" "$icons/gloomfen-$size.png" --size "$size"
done

exit $failed
