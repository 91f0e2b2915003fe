#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it with the repository's .clang-format.
# Usage: scripts/check-format.sh [FILE...]   (no files: every tracked .cpp and .h)
#        scripts/check-format.sh --fix [FILE...]   rewrites the files in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format > /dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }

fix=0
if [[ ${1:-} == --fix ]]; then
    fix=1
    shift
fi
files=("$@")
if ((${#files[@]} == 0)); then mapfile -t files < <(git ls-files '*.cpp' '*.h'); fi

if ((fix)); then
    clang-format --style=file -i "${files[@]}"
    exit 0
fi
unformatted=0
for file in "${files[@]}"; do
    if ! clang-format --style=file --dry-run -Werror "$file" > /dev/null 2>&1; then
        echo "check-format: $file is not formatted (scripts/check-format.sh --fix $file)" >&2
        unformatted=$((unformatted + 1))
    fi
done
if ((unformatted > 0)); then
    echo "check-format: $unformatted file(s) differ from .clang-format" >&2
    exit 1
fi
echo "check-format: every file is formatted"
