#!/usr/bin/env bash
# Runs every test function of every test of a ctest build folder alone, each
# with the command, environment and working folder ctest gives the whole test,
# several at once. A function that passes only after another one has run (a
# warmed cache that hides a sanitizer report, a file left behind) fails here.
# Usage: scripts/run_each_function.sh <build folder> [parallel runs]
set -euo pipefail

# The lines of file $2 into the array named $1 (macOS still ships bash 3.2, without mapfile).
read_lines() {
    eval "$1=()"
    local line
    # shellcheck disable=SC2034 # read by the eval below
    while IFS= read -r line; do
        eval "$1+=(\"\$line\")"
    done <"$2"
}

# One function of one test: the worker the parallel runs call.
if [ "${1:-}" = "--one" ]; then
    work=$2 test=$3 function=$4
    # The arrays read_lines fills by name.
    args=()
    environment=()
    read_lines args "$work/$test.args"
    read_lines environment "$work/$test.env"
    directory=$(<"$work/$test.cwd")
    name=$(<"$work/$test.name")
    log="$work/logs/$name.$function.log"
    # The sanitizer preset's limit for a whole test, where the system offers timeout(1).
    limit=()
    if command -v timeout >/dev/null; then
        limit=(timeout 600)
    fi
    if ! (cd "${directory:-.}" &&
        exec ${limit[@]+"${limit[@]}"} env ${environment[@]+"${environment[@]}"} "${args[@]}" "$function") >"$log" 2>&1; then
        echo "FAILED when run alone: $name $function (log: $log)" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
    exit 0
fi

build=$1
jobs=${2:-$(getconf _NPROCESSORS_ONLN 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)}
# Absolute: the runs below change into each test's working folder.
work="$(cd "$build" && pwd)/each-function"
rm -rf "$work"
mkdir -p "$work/logs"

ctest --test-dir "$build" --show-only=json-v1 >"$work/tests.json"
cmake -DTESTS="$work/tests.json" -DOUT="$work" -P "$(dirname "$0")/test_commands.cmake"

# Every pair of a test and one of its functions, as the Qt Test program lists them.
pairs="$work/pairs"
: >"$pairs"
for names in "$work"/*.name; do
    test=$(basename "$names" .name)
    # The arrays read_lines fills by name.
    args=()
    environment=()
    read_lines args "$work/$test.args"
    read_lines environment "$work/$test.env"
    directory=$(<"$work/$test.cwd")
    listing="$work/logs/$(<"$names").functions.log"
    if ! functions=$(cd "${directory:-.}" && env ${environment[@]+"${environment[@]}"} "${args[@]}" -functions 2>"$listing"); then
        echo "Could not list the test functions of $(<"$names"):" >&2
        cat "$listing" >&2
        exit 1
    fi
    for function in $functions; do
        printf '%s\0%s\0' "$test" "${function%"()"}" >>"$pairs"
    done
done

count=$(($(tr -cd '\0' <"$pairs" | wc -c) / 2))
echo "Running $count test functions alone, $jobs at a time"
start=$SECONDS
if ! xargs -0 -n 2 -P "$jobs" bash "$0" --one "$work" <"$pairs"; then
    echo "Some test functions fail when run alone (see above)" >&2
    exit 1
fi
echo "All $count test functions passed alone in $((SECONDS - start)) s"
