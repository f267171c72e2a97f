#!/usr/bin/env bash
# Builds the benchmarks and prints one table: each figure beside its reference and their ratio
# (medians of several runs). Start-up and memory run as whole processes on a private X display
# with a window manager. Run it after scripts/test.sh, which installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default --target qorvanel empty_window bench_startup bench_figures bench_decipher bench_prescription \
    bench_reader

work=$(mktemp -d "${TMPDIR:-/tmp}/qorvanel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The runtime folder on tmpfs where there is one, as on a desktop session.
runtime=$(mktemp -d /dev/shm/qorvanel-bench.XXXXXX 2>/dev/null || mktemp -d "$work/runtime.XXXXXX")
trap 'rm -rf "$work" "$runtime"' EXIT
chmod 700 "$runtime"
mkdir -p "$work/program" "$work/first"
cp build/app/qorvanel "$work/program/" && cp build/app/qorvanel "$work/first/"
export XDG_RUNTIME_DIR="$runtime"
# Where the pictures go when the program folder is not the user's own (root's runs).
export XDG_DATA_HOME="$work/data"
results="$work/results"

# Whole processes under X: start-up and peak memory beside the empty window, then peak memory
# in process after a warm start, after ten clicks and ten searches, and after a hundred of each.
cat >"$work/display.sh" <<EOF
set -e
openbox >/dev/null 2>&1 & wm=\$!
sleep 1
build/bench/bench_startup 9 300 -- qorvanel "$work/program/qorvanel" -- empty build/bench/empty_window \
    -- song build/bench/empty_window --song -- texts build/bench/empty_window --texts >"$work/startup"
# The first start: no pictures in either place, emptied before each run (outside the timing); the
# time is to the main window, after the unpacking and its progress window.
build/bench/bench_startup 5 300 --prepare "rm -rf '$work/first/Images' '$work/data/Qorvanel/Images'" -- first "$work/first/qorvanel" >"$work/firststart"
build/bench/bench_figures --memory empty "$work/program" >"$work/memory"
build/bench/bench_figures --memory window "$work/program" >>"$work/memory"
# The reading room's session: 20 herbs read and 20 searches in it, beside the same in the main window.
build/bench/bench_reader --memory without "$work/program" >"$work/readermemory"
build/bench/bench_reader --memory with "$work/program" >>"$work/readermemory"
kill \$wm
EOF
# A session bus, as on a desktop: without one, every process that uses D-Bus starts dbus-launch.
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$work/display.sh"

awk -F'\t' '
    $1 == "qorvanel" { ms = $2; kb = $3; cpu = $4 } $1 == "empty" { ems = $2; ekb = $3; ecpu = $4 }
    $1 == "song" { sms = $2; scpu = $4 } $1 == "texts" { tms = $2; tcpu = $4 }
    END {
        printf "start-up to the window shown\t%s\tms\tan empty Qt window of the same size\t%s\n", ms, ems
        printf "start-up, processor time to the window\t%s\tms\tthe empty window\t%s\n", cpu, ecpu
        printf "floor: start-up to the window shown\t%s\tms\tthe empty window with a line of Song text\t%s\n", ms, sms
        printf "floor: processor time to the window\t%s\tms\tthe empty window with a line of Song text\t%s\n", cpu, scpu
        printf "floor: start-up to the window shown\t%s\tms\tthe empty window with the first screen'"'"'s texts\t%s\n", ms, tms
        printf "floor: processor time to the window\t%s\tms\tthe empty window with the first screen'"'"'s texts\t%s\n", cpu, tcpu
        printf "peak memory after a warm start (whole process)\t%.1f\tMB\tthe empty window\t%.1f\n", kb / 1024, ekb / 1024
    }' "$work/startup" >"$results"
# The first start's reference: the same archive unpacked by 7-Zip into an empty folder, then sync
# (the median of five runs).
for run in 1 2 3 4 5; do
    rm -rf "$work/unpacked"
    start=$(date +%s%N)
    7zz x -o"$work/unpacked" build/data/Images.7z >/dev/null
    sync
    echo $((($(date +%s%N) - start) / 1000))
done | sort -n | sed -n 3p | awk -v first="$(cut -f2 "$work/firststart")" '
    { printf "first start to the window shown\t%s\tms\t7zz x of the archive, then sync\t%.1f\n", first, $1 / 1000 }' >>"$results"
awk -F'\t' '
    $1 == "empty" { empty = $2; emptyPrivate = $3 } $1 != "empty" { kb[$1] = $2; private[$1] = $3 }
    END {
        printf "peak memory after a warm start (in process)\t%.1f\tMB\tthe empty window\t%.1f\n", kb["warm start"] / 1024, empty / 1024
        printf "private memory written, after a warm start\t%.1f\tMB\tthe empty window\t%.1f\n", private["warm start"] / 1024, emptyPrivate / 1024
        printf "peak memory after ten clicks and ten searches\t%.1f\tMB\tthe empty window\t%.1f\n", kb["ten clicks and ten searches"] / 1024, empty / 1024
        printf "private memory written, after ten clicks and ten searches\t%.1f\tMB\tthe empty window\t%.1f\n", private["ten clicks and ten searches"] / 1024, emptyPrivate / 1024
        printf "private memory written, after a hundred clicks and a hundred searches\t%.1f\tMB\tthe empty window\t%.1f\n", private["a hundred clicks and a hundred searches"] / 1024, emptyPrivate / 1024
    }' "$work/memory" >>"$results"

awk -F'\t' '
    { kb[$1] = $2 }
    END {
        printf "peak memory, 20 herbs and 20 searches in the reading room\t%.1f\tMB\tthe same in the main window alone\t%.1f\n", kb["with"] / 1024, kb["without"] / 1024
    }' "$work/readermemory" >>"$results"

build/bench/bench_figures >>"$results"
build/bench/bench_prescription >>"$results"
build/bench/bench_reader >>"$results"

# Processor time: the two ciphers are compared, not the machine's other load.
build/bench/bench_decipher --benchmark_repetitions=5 2>/dev/null |
    sed 's/\x1b\[[0-9;]*m//g' | awk '
    $1 == "BM_DecipherHexText_median" { ours = $4 } $1 == "BM_OpenSslDesEcb_median" { ssl = $4 }
    END { printf "deciphering one 功能 value (processor time)\t%.2f\tus\tOpenSSL DES-ECB\t%.2f\n", ours / 1000, ssl / 1000 }' >>"$results"

echo
# The goals, as ratios to the reference: the warm start within 1.25 of the empty window (1.5 at
# most), a click and a pinyin search at scale within 1.5, deciphering within 5, the first start
# within 1.3 of 7-Zip; memory is judged by what it adds to the empty window.
awk -F'\t' '
    function goal(figure) {
        if (figure ~ /^start-up/) return "1.25 (1.5)"
        if (figure ~ /^click/) return "1.5"
        if (figure ~ /^search "renshen", [0-9][0-9][0-9][0-9][0-9]+ rows/) return "1.5"
        if (figure ~ /^deciphering/) return "5"
        if (figure ~ /^first start/) return "1.3"
        return ""
    }
    BEGIN { printf "%-52s %12s  %-46s %12s  %6s  %s\n", "figure", "value", "reference", "value", "ratio", "goal" }
    {
        ratio = $5 > 0 ? $2 / $5 : 0
        diff = ($3 == "MB") ? sprintf("(+%.1f MB)", $2 - $5) : ""
        printf "%-52s %9.2f %-2s  %-46s %9.2f %-2s  %6.2f  %s%s\n", $1, $2, $3, $4, $5, $3, ratio, goal($1), diff
    }' "$results"
