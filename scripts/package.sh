#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package
# (build/package/pravex_<version>-1_<arch>.deb).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${PRAVEX_BUILD_DIR:-$here/build}"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
cd "$build" && cpack -G DEB --config CPackConfig.cmake
