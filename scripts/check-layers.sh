#!/usr/bin/env bash
# Fails when an include or a symbol points up the layers of src/, an include reaches a folder's
# private header from outside, or SDL's headers are brought into a file outside the SDL host
# (src/platform/sdl/).
#
# The layers, lowest first, are the folders listed in src/layers.txt (CMakeLists.txt builds from
# the same list). A file of src/LAYER may include headers of its own layer and of the layers before
# it, never of a later one; so may the tests of a layer (tests/LAYER), up to the layer layers.txt
# names for their folder. A header whose opening comment says "(inside the FOLDER only)" is private
# to its folder of src/: outside it only the folder's own tests (tests/FOLDER) may include it, not
# tools/, bench/, fuzz/ or other tests.
# The built layer libraries (BUILD/libgloomfen_LAYER.a) are read with nm: no layer may use a symbol
# that only a later layer defines, as a call up the layers with a declaration of its own would.
# Usage: scripts/check-layers.sh [ROOT [BUILD]]   (ROOT defaults to the repository the script is in,
# BUILD to ROOT/build, where make build puts the libraries)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
build=${2:-build}

layers=()
declare -A rank reach
while read -r first second; do
    if [[ $first =~ ^[a-z]+$ && -z $second ]]; then
        rank[$first]=${#layers[@]}
        layers+=("$first")
    elif [[ $first =~ ^tests/([a-z_]+)$ && -n $second ]]; then
        reach[${BASH_REMATCH[1]}]=$second
    fi
done < src/layers.txt
for folder in "${!reach[@]}"; do reach[$folder]=${rank[${reach[$folder]}]}; done
for layer in "${layers[@]}"; do [[ -n ${reach[$layer]+x} ]] || reach[$layer]=${rank[$layer]}; done

failures=0
fail() {
    echo "check-layers: $1" >&2
    failures=$((failures + 1))
}

# The opening comment is the header's first lines of //; the mark may stand on any of them.
declare -A private
while IFS= read -r -d '' header; do
    if awk '!/^\/\//{exit} {print}' "$header" | tr '\n' ' ' | grep -Eq '\(inside the [^)]* only\)'; then
        private[${header#src/}]=1
    fi
done < <(find src -name '*.h' -print0)

include_line='^#include "(([a-z_]+)/[^"]+)"'
while IFS=: read -r file line include; do
    [[ $include =~ $include_line ]] || continue
    target=${BASH_REMATCH[1]}
    target_folder=${BASH_REMATCH[2]}
    [[ -n ${rank[$target_folder]+x} ]] || continue
    top=${file%%/*}
    folder=${file#*/}
    folder=${folder%%/*}
    if [[ $top == src && -n ${rank[$folder]+x} && ${rank[$target_folder]} -gt ${rank[$folder]} ]]; then
        fail "$file:$line: $folder/ includes $target of the later layer $target_folder/"
    fi
    if [[ $top == tests && -n ${reach[$folder]+x} && ${rank[$target_folder]} -gt ${reach[$folder]} ]]; then
        fail "$file:$line: the tests of $folder/ include $target of the later layer $target_folder/"
    fi
    if [[ -n ${private[$target]+x} && ! ( ($top == src || $top == tests) && $folder == "$target_folder" ) ]]; then
        fail "$file:$line: $target is private to $target_folder/"
    fi
done < <(grep -rn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include "' \
             src tools tests bench fuzz 2>/dev/null | sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include/\1:\2:#include/')

# The window library is the SDL host's alone: every other file reaches it through the host seam.
while IFS=: read -r file line _; do
    fail "$file:$line: SDL's headers belong to src/platform/sdl/ alone"
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' src |
             grep -v '^src/platform/sdl/' || true)

# The symbols: each library's global definitions and the symbols it uses, with the layer's rank.
symbols=$(mktemp)
trap 'rm -f "$symbols"' EXIT
for layer in "${layers[@]}"; do
    library=$build/libgloomfen_$layer.a
    if [[ ! -f $library ]]; then
        fail "$library is missing: build the game first (make build), or name the build folder"
        continue
    fi
    nm -g --defined-only "$library" | awk -v r="${rank[$layer]}" 'NF >= 3 { print r, "D", $3 }' >> "$symbols"
    nm -g --undefined-only "$library" | awk -v r="${rank[$layer]}" 'NF >= 2 { print r, "U", $2 }' >> "$symbols"
done
while read -r user symbol definer; do
    fail "libgloomfen_${layers[$user]}.a uses $(c++filt "$symbol"), which only the later layer ${layers[$definer]}/ defines"
done < <(awk '$2 == "D" { if (!($3 in lowest) || $1 < lowest[$3]) lowest[$3] = $1; next }
              { used[NR] = $0 }
              END { for (n in used) { split(used[n], u, " ")
                        if ((u[3] in lowest) && lowest[u[3]] > u[1]) print u[1], u[3], lowest[u[3]] } }' "$symbols" |
         sort -u)

if ((failures > 0)); then
    echo "check-layers: $failures include(s) or symbol(s) break the layers" >&2
    exit 1
fi
echo "check-layers: every include and every symbol points down the layers"
