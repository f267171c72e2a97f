#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, the fuzz preset, build-fuzz/) and runs each for SECONDS
# (default 60), printing its executions and findings. Findings go to build-fuzz/findings/. (The
# ordinary build replays each seed corpus as a test.)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
targets=(fuzz_hexcodec fuzz_archive fuzz_leftovers fuzz_search fuzz_herbsource fuzz_herbmatch fuzz_prescription
         fuzz_readersearch fuzz_readerstate fuzz_listimport)

scripts/deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# libarchive sizes buffers from an archive's header and never touches most of them; under ASan
# such a buffer costs real memory and time, so a request over 512 MB fails as it may anywhere.
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=512"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# The targets' scratch folders: deployment flushes every file it writes, which a memory file
# system makes cheap.
if [[ -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
status=0
for target in "${targets[@]}"; do
    binary="build-fuzz/fuzz/$target"
    seeds="fuzz/corpus/$target"
    corpus="build-fuzz/corpus/$target"
    findings="build-fuzz/findings/$target"
    mkdir -p "$corpus" "$findings"
    log="build-fuzz/$target.log"
    # Findings are counted from the artifacts libFuzzer writes.
    "$binary" "$corpus" "$seeds" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/" >"$log" 2>&1 || true
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    found=$(find "$findings" -type f | wc -l)
    echo "$target: ${runs:-0} executions in ${seconds} s, $found findings (log: $log)"
    [[ $found -eq 0 ]] || status=1
done
exit $status
