#!/bin/sh
# Builds the frame-decoder fuzzer with clang (-fsanitize=fuzzer,address) and
# runs it for a bounded time. Not part of the default test run.
#
#   fuzz/run.sh [seconds]       (default 60)
#
# Needs clang and libclang-rt-14-dev (apt-get install clang libclang-rt-14-dev).
# Build output and the corpus go to $FUZZ_WORK_DIR (default: a temporary folder).
set -eu

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../src"
work=${FUZZ_WORK_DIR:-$(mktemp -d /tmp/pravex-fuzz-XXXXXX)}
mkdir -p "$work/corpus"

cxx=${CXX_FUZZ:-clang++}
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz/run.sh: $cxx not found; install clang and libclang-rt-14-dev to fuzz" >&2
    exit 0
fi
qt_flags=$(pkg-config --cflags --libs Qt6Core)

# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" "$here/FrameDecoderFuzz.cpp" "$src/net/Frame.cpp" "$src/net/FrameDecoder.cpp" \
    $qt_flags -o "$work/frame_decoder_fuzz"

# A few valid frames as seeds make the fuzzer reach the body paths quickly.
printf '\x10PRXF\x01\x00\x01\x03\x1a)\x05\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00abc' >"$work/corpus/request"
printf '\x07PRXF\x01\x00\x03\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/corpus/push_null"

echo "fuzzing for ${seconds}s in $work"
"$work/frame_decoder_fuzz" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=1024 -artifact_prefix="$work/" "$work/corpus"
