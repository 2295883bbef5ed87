#!/usr/bin/env bash
# Installs what is missing, builds, and starts the terminal on the embedded
# simulated counter. Extra arguments go to the terminal (e.g. --home DIR).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
exec "${PRAVEX_BUILD_DIR:-$here/build}/bin/pravex" "$@"
