#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Then it runs the
# whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer and
# the threaded areas under ThreadSanitizer, each in a build folder of its own
# (build-asan/, build-tsan/ beside the build folder); PRAVEX_SANITIZERS=0
# leaves those runs out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${PRAVEX_BUILD_DIR:-$here/build}"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
"$here/scripts/check-relocation.sh" "$build"
if [ "${PRAVEX_SANITIZERS:-1}" != 0 ]; then
  "$here/scripts/test-sanitized.sh" address,undefined "$build-asan"
  "$here/scripts/test-sanitized.sh" thread "$build-tsan" 'net|session|data|counter|containers'
fi
