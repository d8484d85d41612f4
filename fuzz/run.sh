#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a set time on a copy of its seed
# corpus. Usage: fuzz/run.sh [SECONDS per target, default 60] [TARGET...]. Crashes land in fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/setup
if ! command -v clang++-14 >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq clang-14 libclang-rt-14-dev >/dev/null
fi
build=build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVALE_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(text_ops clean_file_name hidden_text inflate_text classic_list_page classic_photo_page store_pages load_settings ini naming)
mkdir -p fuzz/findings
printf '| target | runs | seconds | result |\n|---|---|---|---|\n'
for t in "${targets[@]}"; do
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$t/." "$work/" 2>/dev/null || true
  log=$(mktemp)
  status=ok
  ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="fuzz/findings/$t-" "$work" >"$log" 2>&1 || status="CRASH (see fuzz/findings)"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  printf '| %s | %s | %s | %s |\n' "$t" "$runs" "$seconds" "$status"
  rm -rf "$work" "$log"
done
