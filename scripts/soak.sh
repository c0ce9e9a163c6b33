#!/usr/bin/env bash
# The long session: the real level in process for the given game time (ten minutes by default) under
# the headless X server, reporting resident memory, CPU time per frame and the object count.
# Usage: scripts/soak.sh [SECONDS] [BUILD_DIR]   (BUILD_DIR defaults to build/)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
build=${2:-$root/build}

cmake --build "$build" --target level_soak
"$root/scripts/headless-x.sh" "$build/tests/game/level_soak" "$seconds"
