#!/usr/bin/env bash
# The test command: installs what is missing, builds everything, runs every test (unit, GL and
# end-to-end) under a headless X server, then runs each fuzz target for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
"$root/scripts/headless-x.sh" ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
"$root/scripts/fuzz.sh"
