#!/usr/bin/env bash
# Fails when an include points up the layers of src/, reaches a folder's private header from outside,
# or brings SDL's headers into a file outside the SDL host (src/platform/sdl/).
#
# Layers, lowest first; a file may include headers of its own layer and of the layers before it:
#   platform core sound screen world script character battle shell
# A header whose first line ends in "(inside the FOLDER only)." is private to its folder; outside it
# only the folder's own tests (tests/FOLDER) may include it.
# Usage: scripts/check-layers.sh [ROOT]   (ROOT defaults to the repository the script is in)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

layers=(platform core sound screen world script character battle shell)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

private=()
for header in src/*/*.h src/*/*/*.h; do
    if head -n 1 "$header" | grep -Eq '\(inside the .* only\)\.?$'; then private+=("${header#src/}"); fi
done

failures=0
fail() {
    echo "check-layers: $1" >&2
    failures=$((failures + 1))
}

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
    for header in "${private[@]}"; do
        if [[ $target == "$header" && ! ( ($top == src || $top == tests) && $folder == "$target_folder" ) ]]; then
            fail "$file:$line: $target is private to $target_folder/"
        fi
    done
done < <(grep -rn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include "' \
             src tools tests bench fuzz 2>/dev/null | sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include/\1:\2:#include/')

# The window library is the SDL host's alone: every other file reaches it through the host seam.
while IFS=: read -r file line _; do
    fail "$file:$line: SDL's headers belong to src/platform/sdl/ alone"
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' src |
             grep -v '^src/platform/sdl/' || true)

if ((failures > 0)); then
    echo "check-layers: $failures include(s) break the layers" >&2
    exit 1
fi
echo "check-layers: every include points down the layers"
