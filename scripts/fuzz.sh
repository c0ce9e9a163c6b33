#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and sanitizers and runs each one, all at once, for the time
# that fuzz/targets.txt gives it. Fails when any target finds a crash, a hang, a leak or a sanitizer report.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja -DHERDER_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
# Only the listed targets and what they link: the rest of the tree gains nothing from a fuzz build.
cmake --build "$build" -j"$(nproc)" --target $(grep -v '^#' "$root/fuzz/targets.txt" | awk 'NF {print $1}')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
names=()
while read -r name seconds extras; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  seeds=()
  [[ -d "$root/fuzz/seeds/$name" ]] && seeds+=("$root/fuzz/seeds/$name")
  for extra in $extras; do
    [[ -d "$root/$extra" ]] && seeds+=("$root/$extra")
  done
  mkdir -p "$work/$name/corpus"
  # Each target runs in its own folder, where libFuzzer keeps its corpus and the log.
  (cd "$work/$name" && "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 corpus "${seeds[@]}" >log.txt 2>&1) &
  pids+=($!)
  names+=("$name")
done <"$root/fuzz/targets.txt"

status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: no finding ($(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$work/${names[$i]}/log.txt" || true))"
  else
    echo "fuzz ${names[$i]}: FINDING"
    tail -n 60 "$work/${names[$i]}/log.txt"
    status=1
  fi
done
exit $status
