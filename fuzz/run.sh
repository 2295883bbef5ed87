#!/bin/sh
# Builds the libFuzzer targets with clang (libFuzzer + ASan + UBSan, in a
# build folder of their own) and runs each for a bounded time, one after the
# other, one job each. Not part of the default test run.
#
#   fuzz/run.sh [seconds-per-target] [Target...]
#
# Targets (fuzz/<Target>Fuzz.cpp): FrameDecoder LoginSvrAnswer IniFile Gbk
# CsvReaders CounterRequests; default all, 60 s each. Seeds come from
# fuzz/corpus/<Target>/; the growing corpus, findings (crash-*, leak-*,
# timeout-*) and one log per target go to $FUZZ_WORK_DIR (default
# build-fuzz/work). Each log ends with libFuzzer's "Done N runs in S second(s)".
# Needs clang and libclang-rt-14-dev (scripts/install-deps.sh installs them).
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-FrameDecoder LoginSvrAnswer IniFile Gbk CsvReaders CounterRequests}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
work=${FUZZ_WORK_DIR:-$build/work}
jobs=${PRAVEX_JOBS:-2}

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz/run.sh: clang++ not found; install clang and libclang-rt-14-dev to fuzz" >&2
    exit 0
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DPRAVEX_SANITIZE=address,undefined -DPRAVEX_FUZZ=ON -DPRAVEX_BUILD_TESTS=OFF -DPRAVEX_BUILD_BENCH=OFF >/dev/null
names=""
for t in $targets; do names="$names fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $names

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
status=0
for t in $targets; do
    corpus="$work/corpus/$t"
    mkdir -p "$corpus"
    [ -d "$here/corpus/$t" ] && cp -n "$here/corpus/$t"/* "$corpus"/ 2>/dev/null || true
    echo "fuzzing $t for ${seconds}s (corpus $corpus)"
    if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=30 \
        -artifact_prefix="$work/$t-" "$corpus" >"$work/$t.log" 2>&1; then
        echo "fuzz/run.sh: $t found a fault; see $work/$t.log" >&2
        status=1
    fi
    grep -E '^Done [0-9]+ runs' "$work/$t.log" || tail -n 5 "$work/$t.log"
done
exit $status
