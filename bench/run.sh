#!/usr/bin/env bash
# Download benchmark: norvale-cli against aria2c, curl and wget on the same pictures of the demo site,
# in the same run. Prints one table per scenario (wall, CPU, peak memory, pictures/s, MB/s) and writes
# them to bench/results.md. Usage: bench/run.sh [--quick | --follow | --tls | --tls-pages | --throttle |
# SCENARIO...]; --list names the scenarios that run alone (bench/README.md says what each measures).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export NORVALE_LANG=en # the summary lines read below are the command line's English ones

scenarios_help() {
  cat <<'EOF_LIST'
Groups: (none) the full run; --quick; --follow; --tls (tls-RTT for each of NORVALE_BENCH_RTTS, default 50 150);
        --tls-pages (tls-50-40 tls-50-4 tls-150-40 tls-150-4); --throttle (the four throttle-* below).
Scenarios, one or more in the order given:
  scenario1 originals memory scenario3 store listing thumbnails record follow   (those of the full run)
  few-big                the few big albums (scenario 1's shape), Norvale against curl --parallel-max 15, median
  tls-RTT                the store over TLS at RTT ms, 120 albums a list page, against curl 15 --http2 and --http1.1
  tls-RTT-PER            the same with PER albums a list page, against curl --http2 at 15 and at 100 streams
  throttle-429-rate      429 + Retry-After past 20 requests a second (throttle-429-rate-R: past R)
  throttle-567-rate      567 past 20 requests a second
  throttle-429-at-once   429 + Retry-After past 3 requests at once to a host (throttle-429-at-once-C: past C)
  throttle-567-at-once   567 past 3 requests at once to a host
EOF_LIST
}
mode=full
case "${1:-}" in
  "") ;;
  --quick) mode=quick && shift ;;
  --follow) set -- follow ;;
  --tls) set -- $(for r in ${NORVALE_BENCH_RTTS:-50 150}; do echo "tls-$r"; done) ;;
  --tls-pages) set -- tls-50-40 tls-50-4 tls-150-40 tls-150-4 ;;
  --throttle) set -- throttle-429-rate throttle-567-rate throttle-429-at-once throttle-567-at-once ;;
  --list | --help | -h) scenarios_help; exit 0 ;;
  -*) scenarios_help >&2; exit 2 ;;
esac
[ "$mode" = full ] && [ $# -gt 0 ] && mode=chosen
for name in "$@"; do
  [[ "$name" =~ ^(scenario1|originals|memory|scenario3|store|listing|thumbnails|record|follow|few-big|tls-[0-9]+(-[0-9]+)?|throttle-(429|567)-(rate|at-once)(-[0-9]+)?)$ ]] ||
    { echo "bench/run.sh: no scenario $name" >&2; scenarios_help >&2; exit 2; }
done
quick=0
[ "$mode" = quick ] && quick=1

need=()
for p in aria2 curl wget time gawk; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p"); done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
scripts/setup
build=${NORVALE_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVALE_TESTS=OFF >/dev/null
# NORVALE_BENCH_JOBS: compile jobs (default: every core), for a machine others build on too.
cmake --build "$build" -j "${NORVALE_BENCH_JOBS:-$(nproc)}" >/dev/null
# NORVALE_BENCH_CLI: another build's norvale-cli to measure against the same site and tools (an older one).
cli="${NORVALE_BENCH_CLI:-$root/$build/src/cli/norvale-cli}"
sitebin="$root/$build/tools/demo-site/norvale-demo-site"

work=$(mktemp -d /tmp/norvale-bench.XXXXXX)
site_pid=""
cleanup() { [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
# Figures a later scenario reads or the last lines print; empty when their scenario did not run.
obratio="" ratio="" sratio="" lratio="" rratio="" fratio="" storewall=""
results="${NORVALE_BENCH_RESULTS:-$root/bench/results.md}" # NORVALE_BENCH_RESULTS: another file
: >"$results"
say() { echo "$*" | tee -a "$results"; }
# Moves a run's output out of the way instead of deleting it: ext4 skips inodes freed in the last 30 s or so
# when it makes a file, so deleting thousands of files before a run makes the next run's files dearer, for
# whichever tool comes next. The work folder goes at the end.
set_aside() { # dir
  [ -e "$1" ] || return 0
  mkdir -p "$work/aside"
  mv "$1" "$(mktemp -d "$work/aside/run.XXXXXX")/"
}

start_site() { # options...
  [ -n "$site_pid" ] && { kill "$site_pid" 2>/dev/null; wait "$site_pid" 2>/dev/null || true; }
  "$sitebin" --port 0 --threads 96 "$@" >"$work/site.log" 2>&1 &
  site_pid=$!
  for _ in $(seq 200); do grep -q 'listening on' "$work/site.log" && break; sleep 0.05; done
  hostport=$(grep -o '127\.0\.0\.1:[0-9]*' "$work/site.log" | head -n 1)
  export NORVALE_SITE_MAIN_HOST="$hostport"
}

# Runs a command under /usr/bin/time -v; sets wall, cpu, rss (MB) and status (its exit status, or "signal N").
measure() {
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>"$work/err.txt" || true
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$work/time.txt")
  cpu=$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.2f", u + s }' "$work/time.txt")
  rss=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time.txt")
  status=$(awk '/terminated by signal/ { print "signal", $NF; exit } /Exit status:/ { print $NF }' "$work/time.txt" | head -n 1)
}

# Runs each runner (a command eval'd that measures once and may set note) RUNS times, interleaved: run 1 of
# each, then run 2 of each, so that a slow spell of the shared machine hits every tool alike. For the k-th
# runner (from 0): med_wall, med_cpu, med_rss, the medians of its runs, and walls_of and notes_of every run's.
interleaved() { # runs runner...
  local runs=$1 i k
  shift
  local runners=("$@") rows=()
  walls_of=() notes_of=() med_wall=() med_cpu=() med_rss=()
  for ((i = 0; i < runs; i++)); do
    for k in "${!runners[@]}"; do
      note=""
      eval "${runners[$k]}"
      walls_of[k]="${walls_of[k]:-}${walls_of[k]:+ }$wall"
      notes_of[k]="${notes_of[k]:-}${notes_of[k]:+ }$note"
      rows[k]="${rows[k]:-}$wall $cpu $rss"$'\n'
    done
  done
  # Each column's own median: the run of the median wall time may be any run for CPU.
  local mid=$(((runs + 1) / 2))
  for k in "${!runners[@]}"; do
    med_wall[k]=$(printf '%s' "${rows[k]}" | awk '{ print $1 }' | sort -n | sed -n "${mid}p")
    med_cpu[k]=$(printf '%s' "${rows[k]}" | awk '{ print $2 }' | sort -n | sed -n "${mid}p")
    med_rss[k]=$(printf '%s' "${rows[k]}" | awk '{ print $3 }' | sort -n | sed -n "${mid}p")
  done
}
runs=${NORVALE_BENCH_RUNS:-3}
ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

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

# The member's classic site of a scenario, its picture list and a warm run: albums photos kb latency threads.
# Sets addr, referer, data and out; the list is $work/urls.txt.
classic_site() {
  local albums=$1 photos=$2 kb=$3 latency=$4 w=$5
  start_site --albums "$albums" --photos "$photos" --photos-per-page 50 --albums-per-page 20 \
    --picture-kb "$kb" --latency-ms "$latency" --locked-album -1
  addr="http://$hostport/photos/demo/albums/" data="$work/data" out="$work/out"
  rm -rf "$data" "$out" && mkdir -p "$data"
  # The picture list, as the list-only option writes it for a download manager.
  store_lists "$data" "$w" "$addr"
  find "$work/lists" -name '*.lst' -print0 | sort -z | xargs -0 cat | tr -d '\r' >"$work/urls.txt"
  rm -rf "$work/lists"
  referer="Referer: http://$hostport/photos/demo/albums/3000/"
  awk '{ printf "url = \"%s\"\noutput = \"p%05d.jpg\"\n", $0, NR }' "$work/urls.txt" >"$work/curl.cfg"
  # One unmeasured run first: it fills the site's picture cache (every tool then gets pictures at sending
  # cost) and lets the kernel's page cache settle, so the tool measured first is not the one that pays for it.
  "$cli" --data-dir "$data" download "$addr" --save "$work/warm" >/dev/null 2>&1 || true
  rm -rf "$work/warm"
}

# One scenario: albums photos kb latency threads [label]
scenario() {
  local albums=$1 photos=$2 kb=$3 latency=$4 w=$5 label=$6
  local n=$((albums * photos)) bytes=$((albums * photos * kb * 1024))
  classic_site "$albums" "$photos" "$kb" "$latency" "$w"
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

  classic_curl "$w"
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

# curl --parallel on the classic scenario's list into $work/curl, measured: streams.
classic_curl() {
  rm -rf "$work/curl" && mkdir -p "$work/curl"
  measure curl -s --parallel --parallel-max "$1" -H "$referer" --output-dir "$work/curl" -K "$work/curl.cfg"
}

# The few big albums of scenario 1 (a member's classic albums, plain HTTP): Norvale's whole job against curl
# --parallel on the ready list, interleaved, median of NORVALE_BENCH_RUNS: wall and CPU. Sets fbratio.
few_big() { # albums photos kb latency threads
  local albums=$1 photos=$2 kb=$3 latency=$4 w=$5
  classic_site "$albums" "$photos" "$kb" "$latency" "$w"
  local n
  n=$(wc -l <"$work/urls.txt")
  interleaved "$runs" 'rm -rf "$out"; measure "$cli" --data-dir "$data" download "$addr" --save "$out" --no; note="$(count_files "$out"):$status"' \
    'classic_curl "$w"; note="$(count_files "$work/curl"):$status"'
  rm -rf "$out" "$work/curl"
  say ""
  say "### Few big albums: $albums albums × $photos pictures × $kb KB, ${latency} ms latency, W = $w (plain HTTP)"
  say ""
  say "| tool | wall s (median of $runs; each run) | user+sys s | peak RSS MB | pictures:exit status (each run) |"
  say "|---|---|---|---|---|"
  say "| norvale-cli (whole job) | ${med_wall[0]} (${walls_of[0]}) | ${med_cpu[0]} | ${med_rss[0]} | ${notes_of[0]} |"
  say "| curl --parallel-max $w (ready list, $n pictures) | ${med_wall[1]} (${walls_of[1]}) | ${med_cpu[1]} | ${med_rss[1]} | ${notes_of[1]} |"
  fbratio=$(ratio_of "${med_wall[0]}" "${med_wall[1]}")
  say ""
  say "few-big norvale/curl wall ratio: $fbratio, CPU ratio: $(ratio_of "${med_cpu[0]}" "${med_cpu[1]}")"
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

# The store behind a front that throttles: past LIMIT requests a second (KIND rate) or past LIMIT requests in
# flight at once to one host (KIND at-once) it answers ANSWER: 429 with Retry-After, as busy sites do, or 567, as
# the live front does. Norvale's whole job, median of NORVALE_BENCH_RUNS, against the ideal (pictures / LIMIT for
# a rate, pictures × latency / LIMIT at once), and in each run how many pictures arrived of the store's and the
# exit status: a lost picture is the fault here, not a slow one. Sets thratio (the worst run's pictures
# arrived / expected) and thideal (wall / ideal).
throttled_store() { # albums photos kb latency threads kind limit answer
  local albums=$1 photos=$2 kb=$3 latency=$4 w=$5 kind=$6 limit=$7 answer=$8
  local n=$((albums * photos)) front=--rate-limit said="$answer past $limit requests a second" ideal
  ideal=$(awk -v n="$n" -v r="$limit" 'BEGIN { printf "%.2f", n / r }')
  if [ "$kind" = at-once ]; then
    front=--at-once said="$answer past $limit requests at once to a host"
    ideal=$(awk -v n="$n" -v l="$latency" -v c="$limit" 'BEGIN { printf "%.2f", n * l / 1000 / c }')
  fi
  [ "$answer" = 429 ] && said="$said (Retry-After: 1)"
  start_site --layout store --albums "$albums" --photos "$photos" --photos-per-page 50 --albums-per-page 120 \
    --picture-kb "$kb" --latency-ms "$latency" --locked-album -1 "$front" "$limit" --throttle-status "$answer"
  export NORVALE_SITE_ALT_HOST
  NORVALE_SITE_ALT_HOST=$(grep -o 'NORVALE_SITE_ALT_HOST=[^ ]*' "$work/site.log" | cut -d= -f2)
  addr=$(grep -o 'http://demo\.x\.localhost:[0-9]*/albums' "$work/site.log" | head -n 1)
  data="$work/data" out="$work/out"
  rm -rf "$data" "$out" && mkdir -p "$data"
  "$cli" --data-dir "$data" settings set threads "$w" >/dev/null
  "$cli" --data-dir "$data" settings set fix-order off >/dev/null
  "$cli" --data-dir "$data" settings set yupoo-large on >/dev/null
  # Each run's summary: the pictures that arrived (and those its albums held, when whole albums failed).
  interleaved "$runs" 'rm -rf "$out"; measure "$cli" --data-dir "$data" download "$addr" --save "$out" --no --json; throttled_note'
  rm -rf "$out"
  local worst
  worst=$(tr ' ' '\n' <<<"${notes_of[0]}" | cut -d/ -f1 | sort -n | head -n 1)
  say ""
  say "### Throttled store: $albums albums × $photos pictures × $kb KB, ${latency} ms latency, W = $w, $said"
  say ""
  say "| tool | wall s (median of $runs; each run) | user+sys s | peak RSS MB | pictures arrived/held:exit status (each run) | of the store's | ideal s | wall / ideal |"
  say "|---|---|---|---|---|---|---|---|"
  thideal=$(ratio_of "${med_wall[0]}" "$ideal")
  say "| norvale-cli (whole job) | ${med_wall[0]} (${walls_of[0]}) | ${med_cpu[0]} | ${med_rss[0]} | ${notes_of[0]} | $n | $ideal | $thideal |"
  thratio=$(ratio_of "$worst" "$n")
  say ""
  say "throttled pictures arrived / expected: $thratio (worst run); wall / ideal: $thideal"
  unset NORVALE_SITE_ALT_HOST
}

# A throttled run's note: pictures arrived/pictures its albums held:exit status, from its last JSON summary.
throttled_note() {
  local summary
  summary=$(grep '"type":"summary"' "$work/out.txt" | tail -n 1 || true)
  note="$(sed -n 's/.*"pictures_arrived":\([0-9]*\).*/\1/p' <<<"$summary")/$(sed -n 's/.*"pictures":\([0-9]*\).*/\1/p' <<<"$summary"):$status"
}

# The store over TLS with real round trips, as the live site is reached: clients -> the bench's delaying relay
# (RTT) -> the TLS front (nginx, HTTP/2) -> the demo site, PER albums a list page. Norvale's whole job against
# curl --parallel on the ready list, each curl given as STREAMS:VERSION (15:http2, 100:http2, 15:http1.1), the
# tools interleaved, median of NORVALE_BENCH_RUNS: wall and CPU. Norvale's TLS handshakes are counted from the
# front's log. Sets tratio (Norvale / the first curl, wall).
tls_store() { # albums photos kb rtt threads per curl...
  local albums=$1 photos=$2 kb=$3 rtt=$4 w=$5 per=$6
  shift 6
  local relayport frontport
  relayport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  frontport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  # More server threads than the front's connections to it at 100 streams: each holds a thread.
  start_site --layout store --albums "$albums" --photos "$photos" --photos-per-page 50 --albums-per-page "$per" \
    --picture-kb "$kb" --locked-album -1 --public-port "$relayport" --threads 192
  local siteport=${hostport##*:}
  "$root/tools/tls-front/tls-front" --backend "127.0.0.1:$siteport" --port "$frontport" --dir "$work/front" \
    >"$work/front.out" 2>&1 &
  local front_pid=$!
  for _ in $(seq 100); do grep -q '^log=' "$work/front.out" && break; sleep 0.1; done
  ca=$(sed -n 's/^ca=//p' "$work/front.out")
  frontlog=$(sed -n 's/^log=//p' "$work/front.out")
  "$root/$build/bench/norvale-bench-relay" --listen "$relayport" --to "$frontport" --rtt-ms "$rtt" >/dev/null 2>&1 &
  local relay_pid=$!
  sleep 0.3
  export NORVALE_SITE_MAIN_HOST="127.0.0.1:$relayport" NORVALE_SITE_ALT_HOST="x.localhost:$relayport"
  export NORVALE_SITE_VIDEO_HOST="video.localhost:$relayport" NORVALE_CA_BUNDLE="$ca"
  addr="https://demo.x.localhost:$relayport/albums" data="$work/data" out="$work/out"
  rm -rf "$data" "$out" && mkdir -p "$data"
  store_lists "$data" "$w" "$addr"
  ready_list "$work/curl-tls.cfg" HTTPVERSION
  local n
  n=$(grep -c '^url = ' "$work/curl-tls.cfg")
  rm -rf "$work/lists"
  : >"$work/norvale-front.log"
  local runners=('tls_norvale') c
  for c in "$@"; do runners+=("tls_curl ${c%%:*} ${c#*:}"); done
  # Round trips through a relay on a shared machine vary from run to run, hence the median.
  interleaved "$runs" "${runners[@]}"

  say ""
  say "### The store over TLS: $albums albums × $photos pictures × $kb KB, ${rtt} ms round trip (relay), $per albums a list page, W = $w"
  say ""
  say "| tool | wall s (median of $runs; each run) | user+sys s | peak RSS MB | pictures:exit status (each run) |"
  say "|---|---|---|---|---|"
  say "| norvale-cli (whole job, HTTPS) | ${med_wall[0]} (${walls_of[0]}) | ${med_cpu[0]} | ${med_rss[0]} | ${notes_of[0]} |"
  local k=1
  for c in "$@"; do
    say "| curl --parallel-max ${c%%:*} --${c#*:} (ready list, $n pictures) | ${med_wall[k]} (${walls_of[k]}) | ${med_cpu[k]} | ${med_rss[k]} | ${notes_of[k]} |"
    k=$((k + 1))
  done
  # Lines: connection, requests on it, session reused (r or .), protocol, ... Counted over Norvale's runs.
  local conns reused requests protocols flog="$work/norvale-front.log"
  conns=$(awk '{ print $1 }' "$flog" | sort -u | wc -l)
  reused=$(awk '$2 == 1 && $3 == "r"' "$flog" | wc -l)
  requests=$(wc -l <"$flog")
  protocols=$(awk '{ print $4 }' "$flog" | sort | uniq -c | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 }')
  say ""
  say "norvale, per job (over $runs runs): $((requests / runs)) requests over $(awk -v c="$conns" -v r="$runs" 'BEGIN { printf "%.1f", c / r }') TLS connections ($reused of $conns opened with a resumed session; $protocols)"
  k=1
  for c in "$@"; do
    say "norvale / curl --parallel-max ${c%%:*} --${c#*:}: wall $(ratio_of "${med_wall[0]}" "${med_wall[k]}"), CPU $(ratio_of "${med_cpu[0]}" "${med_cpu[k]}")"
    k=$((k + 1))
  done
  tratio=$(ratio_of "${med_wall[0]}" "${med_wall[1]}")
  say "norvale/curl --${1#*:} wall ratio: $tratio"
  set_aside "$out" && set_aside "$work/curl"
  kill "$relay_pid" "$front_pid" 2>/dev/null || true
  wait "$relay_pid" "$front_pid" 2>/dev/null || true
  unset NORVALE_SITE_ALT_HOST NORVALE_SITE_VIDEO_HOST NORVALE_CA_BUNDLE
}

# One run of Norvale's whole job over TLS; the front's log lines of its requests go to $work/norvale-front.log.
tls_norvale() {
  set_aside "$out"
  local before
  before=$(wc -l <"$frontlog")
  measure "$cli" --data-dir "$data" download "$addr" --save "$out" --no
  note="$(count_files "$out"):$status"
  tail -n +"$((before + 1))" "$frontlog" >>"$work/norvale-front.log"
}

# One run of curl on the TLS ready list: streams version. Options end at each "next" of a configuration: the
# version goes into every block, the authority through curl's own variable.
tls_curl() {
  sed "s/^HTTPVERSION$/$2/" "$work/curl-tls.cfg" >"$work/curl-tls-run.cfg"
  set_aside "$work/curl" && mkdir -p "$work/curl"
  measure env CURL_CA_BUNDLE="$ca" sh -c 'cd "$1" && exec curl -s --parallel --parallel-max "$2" -K "$3"' curl \
    "$work/curl" "$1" "$work/curl-tls-run.cfg"
  note="$(find "$work/curl" -type f | wc -l):$status"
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

# One scenario by its name (see --list).
run_one() {
  case "$1" in
    scenario1) scenario 20 50 200 20 15 "Scenario 1" ;;
    originals) originals 20 50 200 20 15 "Scenario 1 with originals" ;;
    memory) scenario 2 20 20480 0 15 "Scenario 2 (memory)" ;;
    scenario3) for w in 1 5 15; do scenario 1 300 50 50 "$w" "Scenario 3, W = $w"; done ;;
    store) store_scenario 150 8 60 100 15 "Scenario 4, a store of small albums" ;;
    listing) store_listing 8640 120 100 ;;
    thumbnails) store_thumbnails 8640 20 ;;
    record) store_record ;;
    follow) follow_sync 20 500 120 100 && echo "follow sync / ideal: $fratio" ;;
    few-big) few_big 20 50 200 20 15 ;;
    tls-*-*) local t=${1#tls-} && tls_store 150 8 60 "${t%-*}" 15 "${t#*-}" 15:http2 100:http2 ;;
    tls-*) tls_store 150 8 60 "${1#tls-}" 15 120 15:http2 15:http1.1 ;;
    throttle-*)
      local t=${1#throttle-} answer kind limit
      answer=${t%%-*} t=${t#*-}
      case "$t" in
        rate) kind=rate limit=20 ;;
        rate-*) kind=rate limit=${t#rate-} ;;
        at-once) kind=at-once limit=3 ;;
        at-once-*) kind=at-once limit=${t#at-once-} ;;
      esac
      throttled_store 30 8 60 50 15 "$kind" "$limit" "$answer"
      ;;
  esac
}

loopback_rate
say "# Benchmark run $(date -u +%Y-%m-%d), $(nproc) cores, $(uname -m)"
say ""
say "Loopback rate measured: $((rate / 1048576)) MB/s."
say "Measured: $cli"
if [ "$mode" = chosen ]; then
  for name in "$@"; do run_one "$name"; done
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
  for name in scenario1 originals memory scenario3 store listing thumbnails record; do run_one "$name"; done
  follow_sync 20 500 120 100
fi
echo "original/big wall ratio: $obratio"
echo "norvale/aria2c wall ratio: $ratio"
echo "store norvale/curl wall ratio: $sratio"
echo "store listing wall/floor ratio: $lratio"
echo "record work / store job ratio: $rratio"
echo "follow sync / ideal: $fratio"
