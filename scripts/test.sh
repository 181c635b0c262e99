#!/usr/bin/env bash
# Checks the shell scripts and the release's dry runs, builds KORVObinder with
# its tests and benchmarks and runs every test, clang-tidy over src/, the
# Linux release on a clean system; then builds and runs the tests again under
# the sanitizers, and there also every test function alone; then the fuzz
# targets, a bounded time each. Both builds make every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencies.sh
korvo_ensure_dependencies

# Each step's start and the time so far, so that a log shows where the run's time goes.
step() {
    echo "==== $1 ($(date +%H:%M:%S), ${SECONDS} s in)"
}

# The shell scripts as shellcheck reads them, and the release script's dry runs
# (for macOS too: the order of deploying, signing, notarising and zipping).
step "shellcheck and the release's dry runs"
shellcheck .ci/run scripts/*.sh tests/release/*.sh
bash tests/release/release_dry_run.sh

# Every C++ file of the repository (new ones not yet added included) must be
# formatted as .clang-format says; a difference fails the run before anything is built.
step "the format"
git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
    xargs -0 clang-format --style=file --dry-run --Werror

step "the build"
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVO_BUILD_TESTS=ON -DKORVO_BUILD_BENCHMARKS=ON \
    -DKORVO_WARNINGS_AS_ERRORS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build "$build" -j "$(korvo_jobs)"
step "the tests"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(korvo_jobs)"

# The checks of .clang-tidy over src/, on that build's compile commands, read
# while the Linux release's zip is tried on a clean Debian 12 system without
# Qt, its update end to end: that waits on the network and the disk much of its time.
step "clang-tidy, and the release on a clean system"
bash scripts/run_clang_tidy.sh "$build" "$(korvo_jobs)" >"$build/clang-tidy.log" 2>&1 &
tidy=$!
trap 'kill "$tidy" 2>/dev/null || true' EXIT
bash tests/release/clean_system.sh
step "clang-tidy's end"
tidy_status=0
wait "$tidy" || tidy_status=$?
trap - EXIT
cat "$build/clang-tidy.log"
[ "$tidy_status" -eq 0 ] || exit "$tidy_status"

# The same tests once more under the address and undefined-behaviour
# sanitizers (the dev-asan preset, without benchmarks): any report fails them.
step "the sanitizer build"
cmake --preset dev-asan -DKORVO_WARNINGS_AS_ERRORS=ON
cmake --build --preset dev-asan -j "$(korvo_jobs)"
step "the tests under the sanitizers"
ctest --preset dev-asan -j "$(korvo_jobs)"
# Every test function once more on its own: a report that an earlier function
# hides (by warming a cache, by leaving something behind) fails the run here.
step "every test function alone"
bash scripts/run_each_function.sh build/dev-asan "$(korvo_jobs)"

# The readers of outside bytes under libFuzzer, a bounded time each, from their seeds.
step "the fuzz targets"
bash scripts/run_fuzzers.sh 15
step "passed"
