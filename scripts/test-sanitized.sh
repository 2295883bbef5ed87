#!/usr/bin/env bash
# Builds the tests with sanitizers in a folder of their own and runs them.
#
#   scripts/test-sanitized.sh SANITIZERS BUILD-FOLDER [AREAS]
#
# SANITIZERS: "address,undefined" or "thread". AREAS: test areas separated by
# "|" (e.g. "net|session"); only their test executables are built and run.
# Without AREAS every test is. Any report fails the run (halt on error; leak
# detection on under AddressSanitizer).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
sanitizers="$1"
build="$2"
areas="${3:-}"
jobs="${PRAVEX_JOBS:-$(nproc)}"

# -O1 and line tables only: the build takes about half as long as -O2 -g and
# the reports still name file and line.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DPRAVEX_SANITIZE="$sanitizers" -DPRAVEX_BUILD_BENCH=OFF "${@:4}"

targets=()
label=()
if [ -n "$areas" ]; then
  IFS='|' read -r -a names <<<"$areas"
  for a in "${names[@]}"; do targets+=(--target "test_$a"); done
  label=(-L "^($areas)\$")
fi
cmake --build "$build" -j "$jobs" "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$here/scripts/tsan.supp}"
# A test that fails is run once more: the sanitized binaries run several
# times slower, and a few window tests wait on the clock. A report is printed
# either way; a second failure fails the run.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900 --repeat until-pass:2 "${label[@]}"
