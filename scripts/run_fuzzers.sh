#!/usr/bin/env bash
# Builds the libFuzzer targets of the readers of outside bytes (clang, address
# and undefined-behaviour sanitizers) and runs each for a bounded time from its
# seeds: the example project's scene and object (the scene also read for its render settings), the object seeds, names that climb and follow links, 7za's
# recorded progress, a listing the real 7za makes, and nothing for the judge of
# file contents, whose inputs are any bytes. A finding fails the run
# and leaves its input in build/fuzz/findings.
# Usage: scripts/run_fuzzers.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
build=build/fuzz

CXX=clang++ cmake -S . -B "$build" -G Ninja -DKORVO_BUILD_FUZZERS=ON -DKORVO_BUILD_TESTS=OFF \
    -DKORVO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target fuzz_scene_files fuzz_render_settings fuzz_object_clips fuzz_object_rewriter fuzz_written_names \
    fuzz_sevenzip_progress fuzz_archive_listing fuzz_compressibility

# Fresh corpora from the seeds each run: what a run found grows its own copy only.
corpus=$build/corpus
rm -rf "$corpus" "$build/findings"
mkdir -p "$corpus/scene" "$corpus/object" "$corpus/names" "$corpus/progress" "$corpus/listing" "$corpus/bytes" \
    "$build/findings"
cp examples/lightwave_project/scenes/*.lws fuzz/seeds/scene/* "$corpus/scene/"
cp examples/lightwave_project/objects/*.lwo fuzz/seeds/object/* "$corpus/object/"
cp fuzz/seeds/names/* "$corpus/names/"
cp tests/prepare/archive/progress_recordings/* "$corpus/progress/"
sevenzip=$(command -v 7za || command -v 7zz)
rm -f "$build/example.7z"
"$sevenzip" a "$build/example.7z" ./examples/lightwave_project >/dev/null
"$sevenzip" l -slt "$build/example.7z" >"$corpus/listing/example.txt"

run() {
    local target=$1 corpus_folder=$2
    shift 2
    echo "== $target, $seconds s"
    local status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/findings/" \
        "$@" "$corpus_folder" >"$build/$target.log" 2>&1 || status=$?
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$build/$target.log" || true
    # libFuzzer ends with a status other than 0 on a finding and writes its input to the findings folder.
    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$build/findings")" ]; then
        tail -40 "$build/$target.log" >&2
        echo "$target failed (status $status); findings: $(ls "$build/findings")" >&2
        exit 1
    fi
}

run fuzz_scene_files "$corpus/scene" -max_len=65536
run fuzz_render_settings "$corpus/scene" -max_len=65536
run fuzz_object_clips "$corpus/object" -dict=fuzz/object_clips.dict
run fuzz_object_rewriter "$corpus/object" -dict=fuzz/object_clips.dict
run fuzz_written_names "$corpus/names" -max_len=4096
run fuzz_sevenzip_progress "$corpus/progress"
run fuzz_archive_listing "$corpus/listing" -max_len=65536
# Long enough for a byte value to occur more often than the judge's table of counts reaches.
run fuzz_compressibility "$corpus/bytes" -max_len=20000
