#!/usr/bin/env bash
# clang-tidy with the repository's .clang-tidy over every source file of src/,
# on the compile commands of a configured build; any warning fails the run.
# Usage: scripts/run_clang_tidy.sh <build folder> [parallel runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
jobs=${2:-2}
tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
# Homebrew's llvm keeps its tools off the path.
if [ -z "$tidy" ] && command -v brew >/dev/null && [ -x "$(brew --prefix llvm)/bin/clang-tidy" ]; then
    tidy="$(brew --prefix llvm)/bin/clang-tidy"
fi
if [ -z "$tidy" ]; then
    echo "clang-tidy is missing (Debian: clang-tidy)" >&2
    exit 1
fi
git ls-files -z -- 'src/*.cpp' | xargs -0 -n 4 -P "$jobs" "$tidy" -p "$build" --quiet
