#!/usr/bin/env bash
# A copied bin folder must run without the build folder it came from: renames
# the build folder away, runs the copy test from there (it copies bin, starts
# the copy offscreen and logs in to the embedded simulated counter) and puts
# the build folder back, whatever happened.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-${PRAVEX_BUILD_DIR:-$here/build}}" && pwd)"
moved="$build.moved-$$"
mv "$build" "$moved"
trap 'mv "$moved" "$build"' EXIT
QT_QPA_PLATFORM=offscreen "$moved/tests/app/test_app" --gtest_filter='ProgramRuns.CopiedBinFolderStartsAndLogsIn'
