#!/usr/bin/env bash
# Download benchmark: norvale-cli against aria2c, curl and wget on the same pictures of the demo site,
# in the same run. Prints one table per scenario (wall, CPU, peak memory, pictures/s, MB/s) and writes
# them to bench/results.md. Usage: bench/run.sh [--quick | --follow | --tls | --throttle] (--follow: the
# followed stores' sync only; --tls: the store over TLS and HTTP/2 through a delaying relay only; --throttle: the
# store behind a front that throttles only: 429 past a rate, 567 past a number at once)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export NORVALE_LANG=en # the summary lines read below are the command line's English ones
quick=0
[ "${1:-}" = "--quick" ] && quick=1
follow_only=0
[ "${1:-}" = "--follow" ] && follow_only=1
tls_only=0
[ "${1:-}" = "--tls" ] && tls_only=1
throttle_only=0
[ "${1:-}" = "--throttle" ] && throttle_only=1

need=()
for p in aria2 curl wget time gawk; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p"); done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
scripts/setup
build=${NORVALE_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVALE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
# NORVALE_BENCH_CLI: another build's norvale-cli to measure against the same site and tools (an older one).
cli="${NORVALE_BENCH_CLI:-$root/$build/src/cli/norvale-cli}"
sitebin="$root/$build/tools/demo-site/norvale-demo-site"

work=$(mktemp -d /tmp/norvale-bench.XXXXXX)
site_pid=""
cleanup() { [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
results="$root/bench/results.md"
: >"$results"
say() { echo "$*" | tee -a "$results"; }

start_site() { # options...
  [ -n "$site_pid" ] && { kill "$site_pid" 2>/dev/null; wait "$site_pid" 2>/dev/null || true; }
  "$sitebin" --port 0 --threads 96 "$@" >"$work/site.log" 2>&1 &
  site_pid=$!
  for _ in $(seq 200); do grep -q 'listening on' "$work/site.log" && break; sleep 0.05; done
  hostport=$(grep -o '127\.0\.0\.1:[0-9]*' "$work/site.log" | head -n 1)
  export NORVALE_SITE_MAIN_HOST="$hostport"
}

# Runs a command under /usr/bin/time -v; sets wall, cpu, rss (MB).
measure() {
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>"$work/err.txt" || true
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$work/time.txt")
  cpu=$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.2f", u + s }' "$work/time.txt")
  rss=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time.txt")
}

# Runs measure N times; keeps the median wall (with that run's CPU and memory) and every wall in walls.
measure_median() { # runs command...
  local runs=$1 i best=()
  shift
  walls=""
  for ((i = 0; i < runs; i++)); do
    [ -z "${before_each:-}" ] || eval "$before_each"
    measure "$@"
    walls="$walls${walls:+ }$wall"
    best+=("$wall $cpu $rss")
  done
  read -r wall cpu rss < <(printf '%s\n' "${best[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
}

row() { # tool pictures bytes
  local pps mbs
  pps=$(awk -v n="$2" -v w="$wall" 'BEGIN { printf "%.0f", (w > 0 ? n / w : 0) }')
  mbs=$(awk -v b="$3" -v w="$wall" 'BEGIN { printf "%.1f", (w > 0 ? b / 1048576 / w : 0) }')
  say "| $1 | $wall | $cpu | $rss | $2 | $pps | $mbs |"
}

count_files() { find "$1" -type f \( -name '*.jpg' -o -name '*.png' -o -name 'p*' \) ! -name '.*' ! -name '*.txt' ! -name '*.lst' | wc -l; }
sum_bytes() { find "$1" -type f ! -name '.*' ! -name '*.txt' ! -name '*.lst' -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }

# Loopback rate: one 20 MB picture, fetched five times in a row with curl.
loopback_rate() {
  start_site --albums 1 --photos 1 --picture-kb 20480 --locked-album -1
  local url="http://$hostport/pic/demo/3000/3000000/big.jpg" t0 t1
  curl -s -o /dev/null -H "Referer: x" "$url" # made once, then served from the cache
  t0=$(date +%s.%N)
  for _ in 1 2 3 4 5; do curl -s -o /dev/null -H "Referer: x" "$url"; done
  t1=$(date +%s.%N)
  rate=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", 5 * 20971520 / (b - a) }')
}

# Norvale's whole job on one scenario's pictures, once with big pictures and once with originals (an original
# page per picture before it): albums photos kb latency threads label. Sets obratio.
originals() {
  local albums=$1 photos=$2 kb=$3 latency=$4 w=$5 label=$6
  start_site --albums "$albums" --photos "$photos" --photos-per-page 50 --albums-per-page 20 \
    --picture-kb "$kb" --latency-ms "$latency" --locked-album -1
  local addr="http://$hostport/photos/demo/albums/" data="$work/data" out="$work/out" n=$((albums * photos))
  rm -rf "$data" "$out" && mkdir -p "$data"
  "$cli" --data-dir "$data" settings set threads "$w" >/dev/null
  "$cli" --data-dir "$data" settings set fix-order off >/dev/null
  for size in big original; do # warm both picture sizes in the site's cache
    "$cli" --data-dir "$data" settings set yupoo-large "$([ $size = big ] && echo on || echo off)" >/dev/null
    "$cli" --data-dir "$data" download "$addr" --save "$work/warm" >/dev/null 2>&1 || true
    rm -rf "$work/warm"
  done
  say ""
  say "### $label: $albums albums × $photos pictures × $kb KB, ${latency} ms latency, W = $w"
  say ""
  say "| option | wall s | user+sys s | peak RSS MB | pictures | pictures/s | MB/s |"
  say "|---|---|---|---|---|---|---|"
  local bwall owall
  for size in big original; do
    "$cli" --data-dir "$data" settings set yupoo-large "$([ $size = big ] && echo on || echo off)" >/dev/null
    measure "$cli" --data-dir "$data" download "$addr" --save "$out" --no
    row "norvale-cli, $size pictures" "$(count_files "$out")" "$(sum_bytes "$out")"
    [ $size = big ] && bwall=$wall || owall=$wall
    rm -rf "$out"
  done
  obratio=$(awk -v a="$owall" -v b="$bwall" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  say ""
  say "original/big wall ratio: $obratio ($n original pages requested besides the pictures)"
}

# One scenario: albums photos kb latency threads [label]
scenario() {
  local albums=$1 photos=$2 kb=$3 latency=$4 w=$5 label=$6
  start_site --albums "$albums" --photos "$photos" --photos-per-page 50 --albums-per-page 20 \
    --picture-kb "$kb" --latency-ms "$latency" --locked-album -1
  local addr="http://$hostport/photos/demo/albums/" n=$((albums * photos)) bytes=$((albums * photos * kb * 1024))
  local data="$work/data" out="$work/out"
  rm -rf "$data" "$out" && mkdir -p "$data"
  # The picture list, as the list-only option writes it for a download manager.
  store_lists "$data" "$w" "$addr"
  find "$work/lists" -name '*.lst' -print0 | sort -z | xargs -0 cat | tr -d '\r' >"$work/urls.txt"
  rm -rf "$work/lists"
  local referer="Referer: http://$hostport/photos/demo/albums/3000/"
  # One unmeasured run first: it fills the site's picture cache (every tool then gets pictures at sending
  # cost) and lets the kernel's page cache settle, so the tool measured first is not the one that pays for it.
  "$cli" --data-dir "$data" download "$addr" --save "$work/warm" >/dev/null 2>&1 || true
  rm -rf "$work/warm"

  say ""
  say "### $label: $albums albums × $photos pictures × $kb KB, ${latency} ms latency, W = $w"
  say ""
  say "| tool | wall s | user+sys s | peak RSS MB | pictures | pictures/s | MB/s |"
  say "|---|---|---|---|---|---|---|"
  measure "$cli" --data-dir "$data" download "$addr" --save "$out" --no
  local nwall=$wall ncpu=$cpu
  phase=$(grep -o 'download phase [0-9.]*' "$work/err.txt" | awk '{ print $3 }')
  row "norvale-cli (whole job)" "$(count_files "$out")" "$(sum_bytes "$out")"
  rm -rf "$out"

  awk -v r="$referer" '{ printf "%s\n  out=p%05d.jpg\n  header=%s\n", $0, NR, r }' "$work/urls.txt" >"$work/aria.txt"
  mkdir -p "$work/aria"
  measure aria2c -j "$w" -x 1 -s 1 -i "$work/aria.txt" -d "$work/aria" --allow-overwrite=true \
    --auto-file-renaming=false --console-log-level=warn --summary-interval=0 --file-allocation=none
  local awall=$wall acpu=$cpu
  row "aria2c -j $w" "$(count_files "$work/aria")" "$(sum_bytes "$work/aria")"
  rm -rf "$work/aria"

  awk -v r="$referer" '{ printf "url = \"%s\"\noutput = \"p%05d.jpg\"\n", $0, NR }' "$work/urls.txt" >"$work/curl.cfg"
  mkdir -p "$work/curl"
  measure curl -s --parallel --parallel-max "$w" -H "$referer" --output-dir "$work/curl" -K "$work/curl.cfg"
  row "curl --parallel-max $w" "$(count_files "$work/curl")" "$(sum_bytes "$work/curl")"
  rm -rf "$work/curl"

  if [ "$quick" -eq 0 ]; then
    mkdir -p "$work/wget"
    measure wget -q -i "$work/urls.txt" -P "$work/wget" --header "$referer"
    row "wget -i (one at a time)" "$(find "$work/wget" -type f | wc -l)" "$(sum_bytes "$work/wget")"
    rm -rf "$work/wget"
  fi

  local ideal
  ideal=$(awk -v n="$n" -v l="$latency" -v w="$w" -v b="$bytes" -v r="$rate" 'BEGIN { printf "%.3f", n * l / 1000 / w + b / r }')
  say ""
  say "Norvale's download phase: ${phase} s; ideal for the scenario: ${ideal} s (pictures × latency / W + bytes at $((rate / 1048576)) MB/s loopback)."
  say "CPU per picture: norvale $(awk -v c="$ncpu" -v n="$n" 'BEGIN { printf "%.2f", c * 1000 / n }') ms, aria2c $(awk -v c="$acpu" -v n="$n" 'BEGIN { printf "%.2f", c * 1000 / n }') ms."
  ratio=$(awk -v a="$nwall" -v b="$awall" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  say "norvale/aria2c wall ratio: $ratio"
}

# A store of today's layout, the shape users' stores have: many small albums. Norvale's whole job against curl on
# the ready picture list, each picture with its own album page as Referer (the list-only .aria2 files give both):
# albums photos kb latency threads label. Sets sratio.
# The download-manager lists of $work/lists as a curl configuration FILE: one block a picture, its address, a
# file of its own, its album page as Referer, and the line EXTRA when given.
ready_list() { # file [extra]
  find "$work/lists" -name '*.aria2' -print0 | sort -z | xargs -0 cat | awk -v extra="${2:-}" '
    /^[^ ]/ { n++; split($0, a, "\t"); printf "%surl = \"%s\"\noutput = \"p%06d\"\n%s", (n > 1 ? "next\n" : ""), a[1], n, (extra != "" ? extra "\n" : "") }
    /^  referer=/ { sub(/^  referer=/, ""); printf "header = \"Referer: %s\"\n", $0 }' >"$1"
}

# A fresh data folder set for a scenario (W workers, big pictures, any order), and the download-manager
# lists of the address's pictures written into $work/lists.
store_lists() { # data w address
  "$cli" --data-dir "$1" settings set threads "$2" >/dev/null
  "$cli" --data-dir "$1" settings set fix-order off >/dev/null
  "$cli" --data-dir "$1" settings set yupoo-large on >/dev/null
  "$cli" --data-dir "$1" settings set list-only on >/dev/null
  "$cli" --data-dir "$1" download "$3" --save "$work/lists" >/dev/null 2>&1 || true
  "$cli" --data-dir "$1" settings set list-only off >/dev/null
}

store_scenario() {
  local albums=$1 photos=$2 kb=$3 latency=$4 w=$5 label=$6
  start_site --layout store --albums "$albums" --photos "$photos" --photos-per-page 50 --albums-per-page 120 \
    --picture-kb "$kb" --latency-ms "$latency" --locked-album -1
  export NORVALE_SITE_ALT_HOST
  NORVALE_SITE_ALT_HOST=$(grep -o 'NORVALE_SITE_ALT_HOST=[^ ]*' "$work/site.log" | cut -d= -f2)
  local addr
  addr=$(grep -o 'http://demo\.x\.localhost:[0-9]*/albums' "$work/site.log" | head -n 1)
  local data="$work/data" out="$work/out"
  rm -rf "$data" "$out" && mkdir -p "$data"
  store_lists "$data" "$w" "$addr"
  ready_list "$work/curl-store.cfg"
  local n
  n=$(grep -c '^url = ' "$work/curl-store.cfg")
  rm -rf "$work/lists"
  "$cli" --data-dir "$data" download "$addr" --save "$work/warm" >/dev/null 2>&1 || true
  rm -rf "$work/warm"

  say ""
  say "### $label: $albums albums × $photos pictures × $kb KB, ${latency} ms latency, W = $w (store layout)"
  say ""
  say "| tool | wall s | user+sys s | peak RSS MB | pictures | pictures/s | MB/s |"
  say "|---|---|---|---|---|---|---|"
  measure "$cli" --data-dir "$data" download "$addr" --save "$out" --no
  local nwall=$wall
  storewall=$wall
  row "norvale-cli (whole job)" "$(count_files "$out")" "$(sum_bytes "$out")"
  rm -rf "$out"
  mkdir -p "$work/curl"
  # Options reset at each "next" of the configuration: the pictures go to the folder curl runs in.
  measure sh -c 'cd "$1" && exec curl -s --parallel --parallel-max "$2" -K "$3"' curl "$work/curl" "$w" \
    "$work/curl-store.cfg"
  local cwall=$wall
  row "curl --parallel-max $w (ready list, $n pictures)" "$(find "$work/curl" -type f | wc -l)" "$(sum_bytes "$work/curl")"
  rm -rf "$work/curl"
  sratio=$(awk -v a="$nwall" -v b="$cwall" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  say ""
  say "norvale/curl wall ratio: $sratio"
  unset NORVALE_SITE_ALT_HOST
}

# The store behind a front that throttles: past LIMIT requests a second it answers 429 with Retry-After, as
# busy sites do (KIND rate), or past LIMIT requests in flight at once it answers 567, as the live front does
# (KIND at-once). Norvale's whole job, median of NORVALE_BENCH_RUNS: its wall, and how many pictures arrived of
# the store's (a lost picture is the fault here, not a slow one). Sets thratio (pictures arrived / expected).
throttled_store() { # albums photos kb latency threads kind limit
  local albums=$1 photos=$2 kb=$3 latency=$4 w=$5 kind=$6 limit=$7
  local front="--rate-limit" said="429 past $limit requests/s"
  [ "$kind" = "at-once" ] && front="--at-once" && said="567 past $limit requests at once"
  start_site --layout store --albums "$albums" --photos "$photos" --photos-per-page 50 --albums-per-page 120 \
    --picture-kb "$kb" --latency-ms "$latency" --locked-album -1 "$front" "$limit"
  export NORVALE_SITE_ALT_HOST
  NORVALE_SITE_ALT_HOST=$(grep -o 'NORVALE_SITE_ALT_HOST=[^ ]*' "$work/site.log" | cut -d= -f2)
  local addr data="$work/data" out="$work/out"
  addr=$(grep -o 'http://demo\.x\.localhost:[0-9]*/albums' "$work/site.log" | head -n 1)
  rm -rf "$data" "$out" && mkdir -p "$data"
  "$cli" --data-dir "$data" settings set threads "$w" >/dev/null
  "$cli" --data-dir "$data" settings set fix-order off >/dev/null
  "$cli" --data-dir "$data" settings set yupoo-large on >/dev/null
  before_each="rm -rf '$out'"
  measure_median "${NORVALE_BENCH_RUNS:-3}" "$cli" --data-dir "$data" download "$addr" --save "$out" --no --json
  before_each=""
  # The last run's summary: the pictures its albums held, and those that arrived.
  local summary expected arrived
  summary=$(grep '"type":"summary"' "$work/out.txt" | tail -n 1)
  expected=$(echo "$summary" | grep -o '"pictures":[0-9]*' | cut -d: -f2)
  arrived=$(echo "$summary" | grep -o '"pictures_arrived":[0-9]*' | cut -d: -f2)
  say ""
  say "### Throttled store: $albums albums × $photos pictures × $kb KB, ${latency} ms latency, W = $w, $said"
  say ""
  say "| tool | wall s (median of ${NORVALE_BENCH_RUNS:-3}: $walls) | user+sys s | peak RSS MB | pictures arrived | of the store's |"
  say "|---|---|---|---|---|---|"
  say "| norvale-cli (whole job) | $wall | $cpu | $rss | $arrived | $expected |"
  thratio=$(awk -v a="$arrived" -v b="$expected" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  say ""
  say "throttled pictures arrived / expected: $thratio"
  unset NORVALE_SITE_ALT_HOST
}

# The store over TLS with real round trips, as the live site is reached: clients -> the bench's delaying relay
# (RTT) -> the TLS front (nginx, HTTP/2) -> the demo site. Norvale's whole job against curl --parallel on the
# ready list over HTTP/2 and over HTTP/1.1; TLS handshakes counted from the front's log. Sets tratio.
tls_store() {
  local albums=$1 photos=$2 kb=$3 rtt=$4 w=$5
  local relayport frontport
  relayport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  frontport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  start_site --layout store --albums "$albums" --photos "$photos" --photos-per-page 50 --albums-per-page 120 \
    --picture-kb "$kb" --locked-album -1 --public-port "$relayport"
  local siteport=${hostport##*:}
  "$root/tools/tls-front/tls-front" --backend "127.0.0.1:$siteport" --port "$frontport" --dir "$work/front" \
    >"$work/front.out" 2>&1 &
  local front_pid=$!
  for _ in $(seq 100); do grep -q '^log=' "$work/front.out" && break; sleep 0.1; done
  local ca log
  ca=$(sed -n 's/^ca=//p' "$work/front.out")
  log=$(sed -n 's/^log=//p' "$work/front.out")
  "$root/$build/bench/norvale-bench-relay" --listen "$relayport" --to "$frontport" --rtt-ms "$rtt" >/dev/null 2>&1 &
  local relay_pid=$!
  sleep 0.3
  export NORVALE_SITE_MAIN_HOST="127.0.0.1:$relayport" NORVALE_SITE_ALT_HOST="x.localhost:$relayport"
  export NORVALE_SITE_VIDEO_HOST="video.localhost:$relayport" NORVALE_CA_BUNDLE="$ca"
  local addr="https://demo.x.localhost:$relayport/albums"
  local data="$work/data" out="$work/out"
  rm -rf "$data" "$out" && mkdir -p "$data"
  store_lists "$data" "$w" "$addr"
  ready_list "$work/curl-tls.cfg" HTTPVERSION
  local n
  n=$(grep -c '^url = ' "$work/curl-tls.cfg")
  rm -rf "$work/lists"

  say ""
  say "### The store over TLS: $albums albums × $photos pictures × $kb KB, ${rtt} ms round trip (relay), W = $w"
  say ""
  say "| tool | wall s | user+sys s | peak RSS MB | pictures | pictures/s | MB/s |"
  say "|---|---|---|---|---|---|---|"
  # Round trips through a relay on a shared machine vary from run to run: each tool runs $runs times, and the
  # median counts.
  local runs=${NORVALE_BENCH_RUNS:-3}
  local before
  before=$(wc -l <"$log")
  before_each='rm -rf "$out"'
  measure_median "$runs" "$cli" --data-dir "$data" download "$addr" --save "$out" --no
  local nwall=$wall nwalls=$walls
  row "norvale-cli (whole job, HTTPS; median of $runs: $nwalls)" "$(count_files "$out")" "$(sum_bytes "$out")"
  # Lines: connection, requests on it, session reused (r or .), protocol, ... Counted over all runs.
  local conns reused requests protocols
  conns=$(tail -n +"$((before + 1))" "$log" | awk '{ print $1 }' | sort -u | wc -l)
  reused=$(tail -n +"$((before + 1))" "$log" | awk '$2 == 1 && $3 == "r"' | wc -l)
  requests=$(tail -n +"$((before + 1))" "$log" | wc -l)
  protocols=$(tail -n +"$((before + 1))" "$log" | awk '{ print $4 }' | sort | uniq -c | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 }')
  rm -rf "$out"
  local http
  for http in --http2 --http1.1; do
    # Options end at each "next" of a configuration: the version goes into every block, the authority
    # through curl's own variable.
    sed "s/^HTTPVERSION$/${http#--}/" "$work/curl-tls.cfg" >"$work/curl-tls-run.cfg"
    before_each='rm -rf "$work/curl" && mkdir -p "$work/curl"'
    measure_median "$runs" env CURL_CA_BUNDLE="$ca" sh -c 'cd "$1" && exec curl -s --parallel --parallel-max "$2" -K "$3"' curl \
      "$work/curl" "$w" "$work/curl-tls-run.cfg"
    row "curl --parallel-max $w $http (ready list, $n pictures; median of $runs: $walls)" "$(find "$work/curl" -type f | wc -l)" \
      "$(sum_bytes "$work/curl")"
    [ "$http" = --http2 ] && cwall=$wall
    rm -rf "$work/curl"
  done
  before_each=""
  tratio=$(awk -v a="$nwall" -v b="$cwall" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  say ""
  say "norvale, per job (over $runs runs): $((requests / runs)) requests over $(awk -v c="$conns" -v r="$runs" 'BEGIN { printf "%.1f", c / r }') TLS connections ($reused of $conns opened with a resumed session; $protocols)"
  say "norvale/curl --http2 wall ratio: $tratio"
  kill "$relay_pid" "$front_pid" 2>/dev/null || true
  wait "$relay_pid" "$front_pid" 2>/dev/null || true
  unset NORVALE_SITE_ALT_HOST NORVALE_SITE_VIDEO_HOST NORVALE_CA_BUNDLE
}

# Listing a large store: albums per-page latency. Its sequential floor is pages × latency. Sets lratio.
store_listing() {
  local albums=$1 per=$2 latency=$3
  start_site --layout store --albums "$albums" --photos 1 --albums-per-page "$per" --latency-ms "$latency" \
    --locked-album -1
  export NORVALE_SITE_ALT_HOST
  NORVALE_SITE_ALT_HOST=$(grep -o 'NORVALE_SITE_ALT_HOST=[^ ]*' "$work/site.log" | cut -d= -f2)
  local addr pages floor
  addr=$(grep -o 'http://demo\.x\.localhost:[0-9]*/albums' "$work/site.log" | head -n 1)
  pages=$(((albums + per - 1) / per))
  floor=$(awk -v p="$pages" -v l="$latency" 'BEGIN { printf "%.2f", p * l / 1000 }')
  rm -rf "$work/data" && mkdir -p "$work/data"
  measure "$cli" --data-dir "$work/data" list "$addr"
  local rows
  rows=$(wc -l <"$work/out.txt")
  lratio=$(awk -v a="$wall" -v b="$floor" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  say ""
  say "### Listing a store of $albums albums ($pages pages of $per), ${latency} ms latency"
  say ""
  say "| tool | wall s | user+sys s | peak RSS MB | rows | sequential floor s | wall / floor |"
  say "|---|---|---|---|---|---|---|"
  say "| norvale-cli list | $wall | $cpu | $rss | $rows | $floor | $lratio |"
  unset NORVALE_SITE_ALT_HOST
}

# Keeping up with followed stores: STORES stores of ALBUMS albums, every album downloaded whole first (at no
# latency), then a timed sync that finds nothing new, against each store listed alone. The ideal is the slowest
# store's listing plus the other stores' listings shared among the check's listings at once. Sets fratio.
follow_sync() {
  local stores=$1 albums=$2 per=$3 latency=$4 atonce=4
  local names="" i
  for ((i = 1; i < stores; i++)); do names+="${names:+,}s$(printf %02d "$i")"; done
  local data=$work/follow-data save=$work/follow-save
  rm -rf "$data" "$save" && mkdir -p "$data"
  start_site --layout store --albums "$albums" --photos 1 --picture-kb 1 --albums-per-page "$per" \
    --locked-album -1 --other-stores "$names"
  export NORVALE_SITE_ALT_HOST
  NORVALE_SITE_ALT_HOST=$(grep -o 'NORVALE_SITE_ALT_HOST=[^ ]*' "$work/site.log" | cut -d= -f2)
  local port=${hostport##*:} store
  for store in demo ${names//,/ }; do
    "$cli" --data-dir "$data" -q follow add "http://$store.x.localhost:$port/albums" --save "$save" --all
  done
  "$cli" --data-dir "$data" -q sync >/dev/null 2>&1 || true
  # The same site (same seed, same albums) with the round trips; the follow list learns its port.
  start_site --layout store --albums "$albums" --photos 1 --picture-kb 1 --albums-per-page "$per" \
    --locked-album -1 --other-stores "$names" --latency-ms "$latency"
  NORVALE_SITE_ALT_HOST=$(grep -o 'NORVALE_SITE_ALT_HOST=[^ ]*' "$work/site.log" | cut -d= -f2)
  sed -i "s/\.x\.localhost:$port\//.x.localhost:${hostport##*:}\//g" "$data/follow.json"
  port=${hostport##*:}
  local sum=0 slowest=0
  for store in demo ${names//,/ }; do
    measure "$cli" --data-dir "$work/list-data" -q list "http://$store.x.localhost:$port/albums"
    sum=$(awk -v a="$sum" -v b="$wall" 'BEGIN { print a + b }')
    slowest=$(awk -v a="$slowest" -v b="$wall" 'BEGIN { print (b > a ? b : a) }')
  done
  local ideal
  ideal=$(awk -v m="$slowest" -v s="$sum" -v k="$atonce" 'BEGIN { printf "%.2f", m + (s - m) / k }')
  measure "$cli" --data-dir "$data" -q sync --json
  local summary
  summary=$(tail -n 1 "$work/out.txt")
  fratio=$(awk -v a="$wall" -v b="$ideal" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  say ""
  say "### Syncing $stores followed stores of $albums albums ($(((albums + per - 1) / per)) pages of $per), nothing new, ${latency} ms latency"
  say ""
  say "| run | wall s | user+sys s | peak RSS MB |"
  say "|---|---|---|---|"
  say "| each store listed alone: slowest / sum | $slowest / $sum | | |"
  say "| ideal: slowest + the others / $atonce | $ideal | | |"
  say "| norvale-cli sync | $wall | $cpu | $rss |"
  say ""
  say "sync summary: \`$summary\`"
  say ""
  say "sync / ideal: $fratio"
  unset NORVALE_SITE_ALT_HOST
}

# The thumbnail layout of a large store in the real window, offscreen: covers on screen first, decoded covers
# bounded, the GUI thread's longest stall.
store_thumbnails() {
  local albums=$1 latency=$2
  say ""
  say "### Thumbnail layout of a store of $albums albums, ${latency} ms latency (the window, offscreen)"
  say ""
  say '```'
  "$root/$build/bench/norvale-bench-covers" "$albums" "$latency" --store 2>/dev/null | tee -a "$results"
  say '```'
}

# The member folder's record of a store kept up with for long: 10 000 albums of 30 pictures. What a run does
# with it (the listing's marks and update, the resume check of an album of 300 pictures) against the store
# scenario's whole job. Sets rratio.
store_record() {
  local line total
  line=$("$root/$build/bench/norvale-bench-record" 10000 30 300)
  total=$(sed -E 's/.*albums ([0-9]+) ms;.*albums ([0-9]+) ms;.*there\) ([0-9]+) ms.*/\1 \2 \3/' <<<"$line" |
    awk '{ print $1 + $2 + $3 }')
  rratio=$(awk -v a="$total" -v b="$storewall" 'BEGIN { printf "%.4f", (b > 0 ? a / 1000 / b : 0) }')
  say ""
  say "### The member folder's record: 10 000 albums × 30 pictures"
  say ""
  say '```'
  say "$line"
  say '```'
  say ""
  say "Marks, update and resume check together: $total ms, $rratio of the store scenario's whole job (${storewall} s)."
}

loopback_rate
say "# Benchmark run $(date -u +%Y-%m-%d), $(nproc) cores, $(uname -m)"
say ""
say "Loopback rate measured: $((rate / 1048576)) MB/s."
if [ "$tls_only" -eq 1 ]; then
  for rtt in ${NORVALE_BENCH_RTTS:-50 150}; do tls_store 150 8 60 "$rtt" 15; done
  exit 0
fi
if [ "$throttle_only" -eq 1 ]; then
  throttled_store 30 8 60 50 15 rate 20
  throttled_store 30 8 60 50 15 at-once 3
  exit 0
fi
if [ "$follow_only" -eq 1 ]; then
  follow_sync 20 500 120 100
  echo "follow sync / ideal: $fratio"
  exit 0
fi
if [ "$quick" -eq 1 ]; then
  scenario 4 50 200 20 15 "Quick (scenario 1 scaled down)"
  originals 4 50 200 20 15 "Quick originals (the same pictures)"
  store_scenario 30 8 60 100 15 "Quick store (scenario 4 scaled down)"
  store_listing 1440 120 100
  store_record
  follow_sync 5 240 120 100
else
  scenario 20 50 200 20 15 "Scenario 1"
  originals 20 50 200 20 15 "Scenario 1 with originals"
  scenario 2 20 20480 0 15 "Scenario 2 (memory)"
  for w in 1 5 15; do scenario 1 300 50 50 "$w" "Scenario 3, W = $w"; done
  store_scenario 150 8 60 100 15 "Scenario 4, a store of small albums"
  store_listing 8640 120 100
  store_thumbnails 8640 20
  store_record
  follow_sync 20 500 120 100
fi
echo "original/big wall ratio: $obratio"
echo "norvale/aria2c wall ratio: $ratio"
echo "store norvale/curl wall ratio: $sratio"
echo "store listing wall/floor ratio: $lratio"
echo "record work / store job ratio: $rratio"
echo "follow sync / ideal: $fratio"
