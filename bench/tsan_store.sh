#!/bin/sh
# Builds the data-store tests with ThreadSanitizer in a folder of their own and
# runs the stress test, which lets reader threads copy the store's lists while
# one writer applies updates.
#
#   bench/tsan_store.sh [build-folder] [rounds]
#
# Defaults: build-folder ./build-tsan-store, rounds 20000.
set -eu

src_dir=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
build_dir=${1:-$PWD/build-tsan-store}
rounds=${2:-20000}
jobs=${PRAVEX_JOBS:-2}

cmake -S "$src_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPRAVEX_SANITIZE=thread \
    -DPRAVEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target test_data -j"$jobs"

# Qt's own libraries are not instrumented; report only what our code does.
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
export QT_QPA_PLATFORM=offscreen
PRAVEX_STORE_STRESS_ROUNDS=$rounds "$build_dir/tests/data/test_data" --gtest_filter='StoreStress.*'
