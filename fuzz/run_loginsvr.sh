#!/bin/sh
# Builds the login-server answer fuzzer with clang (-fsanitize=fuzzer,address)
# and runs it for a bounded time. Not part of the default test run.
#
#   fuzz/run_loginsvr.sh [seconds]       (default 60)
#
# Needs clang, libclang-rt-14-dev and zlib1g-dev. Build output and the corpus
# go to $FUZZ_WORK_DIR (default: a temporary folder).
set -eu

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../src"
work=${FUZZ_WORK_DIR:-$(mktemp -d /tmp/pravex-loginsvr-fuzz-XXXXXX)}
mkdir -p "$work/corpus"

cxx=${CXX_FUZZ:-clang++}
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz/run_loginsvr.sh: $cxx not found; install clang and libclang-rt-14-dev to fuzz" >&2
    exit 0
fi
qt_flags=$(pkg-config --cflags --libs Qt6Core)

# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" "$here/LoginSvrAnswerFuzz.cpp" \
    "$src/sitewire/LoginSvrAnswer.cpp" "$src/sitewire/LoginSvrWire.cpp" \
    "$src/base/TextScrambler.cpp" "$src/base/ScramblerSettings.cpp" \
    "$src/base/Gbk.cpp" "$src/base/IniFile.cpp" \
    $qt_flags -lz -o "$work/loginsvr_answer_fuzz"

# Seeds: a descrambled layout-1 text, a refusal, and a framed compressed answer.
printf '\001a;127.0.0.1;7001;;ssl;;;;;;b;127.0.0.1;7002;;;;;#0#0#0#1#2##hint#3#x#1#2;1.0#0#0#1#1#1' >"$work/corpus/layout1"
printf '\001FALSE#msg#1#3#/pkg' >"$work/corpus/refusal"
printf '\000PRVXLSV\104\007\010\000x\234\003\000\000\000\000\001' >"$work/corpus/frame"

echo "fuzzing for ${seconds}s in $work"
"$work/loginsvr_answer_fuzz" -max_total_time="$seconds" -max_len=20000 -rss_limit_mb=1024 -artifact_prefix="$work/" "$work/corpus"
