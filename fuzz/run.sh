#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a set time on a copy of its seed
# corpus. Usage: fuzz/run.sh [SECONDS per target, default 60] [TARGET...]. Crashes land in fuzz/findings/;
# the script exits 1 when a target crashed. scripts/test runs it for a few seconds a target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/setup
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
build=${NORVALE_FUZZ_BUILD:-build-fuzz}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVALE_FUZZ=ON >/dev/null
# The targets and the layers they link, nothing of the window.
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
mkdir -p fuzz/findings
crashed=0
printf '| target | runs | seconds | result |\n|---|---|---|---|\n'
for t in "${targets[@]}"; do
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$t/." "$work/" 2>/dev/null || true
  log=$(mktemp)
  status=ok
  if ! ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="fuzz/findings/$t-" "$work" >"$log" 2>&1; then
    status="CRASH (see fuzz/findings)"
    crashed=1
    tail -n 30 "$log" >&2
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  printf '| %s | %s | %s | %s |\n' "$t" "$runs" "$seconds" "$status"
  rm -rf "$work" "$log"
done
exit $crashed
