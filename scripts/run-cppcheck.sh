#!/usr/bin/env bash
# cppcheck over the game, its tool, tests, benchmarks and fuzz targets; fails on any warning,
# performance or portability finding. A real false positive is silenced where it stands, with
# "// cppcheck-suppress ID" and the reason on the line above.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v cppcheck > /dev/null || { echo "run-cppcheck: cppcheck is not installed" >&2; exit 2; }
cppcheck --enable=warning,performance,portability --error-exitcode=1 --inline-suppr --std=c++17 \
    --library=googletest --quiet -j "${JOBS:-6}" -I src -I tools -I tests/support \
    src tools tests bench fuzz
echo "run-cppcheck: no findings"
