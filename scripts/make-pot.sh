#!/usr/bin/env bash
# scripts/make-pot.sh - the catalogue template of the language packs, data/lang/game.pot: every text
# of the program's one table (src/core/texts.cpp, by xgettext), the words the platform says of its
# own (src/platform/speech.cpp) and every enemy name of enemy.dat.
#
# usage: scripts/make-pot.sh [OUT]
# A translator starts a pack from it with msginit, and brings one up to date with msgmerge.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/data/lang/game.pot"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No file positions and no header date: the template changes only when a text does.
xgettext --language=C++ --keyword= --keyword=N_ --keyword=NP_:1,2 --add-comments=TRANSLATORS: --from-code=UTF-8 --no-location --no-wrap --omit-header \
    --output="$work/texts.pot" "$root/src/core/texts.cpp" "$root/src/platform/speech.cpp"

# The enemies by their names in the roster, each once, in roster order.
cut -d, -f1 "$root/data/enemy.dat" | tr -d '\r' | awk 'NF && !seen[$0]++' |
    while IFS= read -r name; do
        printf '#. an enemy of the roster (enemy.dat), drawn in the battle'"'"'s lines\n'
        printf 'msgid "%s"\nmsgstr ""\n\n' "$name"
    done > "$work/enemies.pot"

msgcat --use-first --no-location --no-wrap --output-file="$out" "$work/texts.pot" "$work/enemies.pot"
