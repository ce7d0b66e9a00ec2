#!/usr/bin/env bash
# The application-server simulator under load through the real gateway:
# GET /employees/18/basedata (one GetEmpBaseData call of the simulator per
# request), driven by wrk.
#
#  1. the simulator's CPU per request (user and system, every thread, from
#     /proc), ROUNDS rows of SECONDS each; with --reference, the programs of
#     another build (an older commit) each with its own simulator and
#     gateway, the rows of both builds taken in turn and their medians side
#     by side;
#  2. with --soak SOAK_SECONDS, a long run of BUILD_DIR's programs alone
#     with the simulator's resident memory (VmRSS) sampled every 10 s, and
#     the growth from the first minute to the end.
#
#   bench/gateway_routes/run-sim-basedata.sh BUILD_DIR [--reference REF_BUILD_DIR]
#       [--seconds SECONDS] [--rounds ROUNDS] [--connections N] [--soak SOAK_SECONDS]
#
# Defaults: 10 s a row, 3 rounds, 8 connections, no soak. The gateways run
# at event log level 1 (no line per request). The load average is printed
# before and after.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--reference REF_BUILD_DIR] [--seconds S] [--rounds N]" \
    "[--connections N] [--soak SECONDS]" >&2
  exit 2
}
(($# >= 1)) || usage
new_dir=$(cd "$1" && pwd)
shift
reference=
seconds=10
rounds=3
connections=8
soak=0
while (($#)); do
  (($# > 1)) || usage
  case $1 in
    --reference) reference=$2 ;;
    --seconds) seconds=$2 ;;
    --rounds) rounds=$2 ;;
    --connections) connections=$2 ;;
    --soak) soak=$2 ;;
    *) usage ;;
  esac
  shift 2
done
for value in "$seconds" "$rounds" "$connections" "$soak"; do
  [[ $value =~ ^[0-9]+$ ]] || { echo "\"$value\" is not a whole number" >&2; exit 2; }
done
((soak == 0 || soak > 60)) || { echo "--soak needs more than 60 s" >&2; exit 2; }
command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
app_id=C7BB409E-051D-46AB-A5E2-669543923E5B
path="/employees/18/basedata?dbAlias=2"
declare -A dir=([new]=$new_dir)
builds=(new)
if [[ -n $reference ]]; then
  dir[ref]=$(cd "$reference" && pwd)
  builds=(ref new)
fi
for tag in "${builds[@]}"; do
  for program in apps/WebGatewayService/WebGatewayService apps/appserver-sim/appserver-sim; do
    [[ -x ${dir[$tag]}/$program ]] || { echo "${dir[$tag]}/$program is not built" >&2; exit 1; }
  done
done

build_dir=$new_dir
source "$here/gateway-processes.sh"

# TAG: the build's simulator and one gateway over it.
declare -A sim_pid url
for tag in "${builds[@]}"; do
  "${dir[$tag]}/apps/appserver-sim/appserver-sim" --port 0 >"$work/$tag-sim.out" 2>&1 &
  pids+=($!)
  sim_pid[$tag]=$!
  wait_for "$work/$tag-sim.out" '^listening on'
  sim_port=$(sed -n 's/^listening on //p' "$work/$tag-sim.out")
  build_dir=${dir[$tag]}
  start_gateway "gw_$tag" 1
  port_var=gw_${tag}_port
  url[$tag]=http://127.0.0.1:${!port_var}$path
  # The first request also connects and logs in.
  curl -s -H "appId: $app_id" "${url[$tag]}" | grep -q '"result":"success"' ||
    { echo "GET $path on the $tag build failed" >&2; exit 1; }
done

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
threads=$((connections < 2 ? 1 : 2))
# TAG DURATION: wrk on the build's gateway; prints the requests and the rate.
drive() {
  wrk -t"$threads" -c"$connections" -d"$2s" -H "appId: $app_id" "${url[$1]}" |
    awk '/ requests in / { n = $1 } /^Requests\/sec/ { r = $2 }
         /Non-2xx|Socket errors/ { bad = 1 }
         END { if (bad) print "errors"; else printf "%d %.0f\n", n, r }'
}

echo "== load average before $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs;" \
  "$connections connections, $seconds s a row, $rounds round(s)"
for tag in "${builds[@]}"; do echo "== $tag: ${dir[$tag]}"; done
printf '%-5s %6s %10s %9s %12s %10s\n' build round requests req/s sim_us/req sim_rss_MiB
declare -A per_request
for round in $(seq "$rounds"); do
  for tag in "${builds[@]}"; do
    before=$(cpu_ticks "${sim_pid[$tag]}")
    read -r requests rate <<<"$(drive "$tag" "$seconds")"
    [[ $requests != errors ]] || { echo "wrk saw errors on the $tag build" >&2; exit 1; }
    after=$(cpu_ticks "${sim_pid[$tag]}")
    us=$(awk -v t=$((after - before)) -v n="$requests" -v hz="$hz" \
      'BEGIN { printf "%.1f", (n > 0 ? t / hz / n * 1e6 : 0) }')
    per_request[$tag]+="$us "
    printf '%-5s %6s %10s %9s %12s %10.1f\n' "$tag" "$round" "$requests" "$rate" "$us" \
      "$(awk -v k="$(rss_kib "${sim_pid[$tag]}")" 'BEGIN { print k / 1024 }')"
  done
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 }
  END { printf "%.1f", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
for tag in "${builds[@]}"; do
  echo "median simulator CPU per request, $tag: $(median "${per_request[$tag]}") us"
done

if ((soak > 0)); then
  echo "== soak: $soak s on BUILD_DIR's programs, the simulator's resident memory every 10 s"
  pid=${sim_pid[new]}
  drive new "$soak" >"$work/soak.out" &
  driver=$!
  started=$(date +%s)
  at_minute=
  while kill -0 "$driver" 2>/dev/null; do
    sleep 10
    elapsed=$(($(date +%s) - started))
    ((elapsed <= soak)) || break
    rss=$(rss_kib "$pid")
    printf '%5d s  %8.1f MiB\n' "$elapsed" "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')"
    ((elapsed < 60)) || [[ -n $at_minute ]] || at_minute=$rss
  done
  wait "$driver"
  read -r requests rate <"$work/soak.out"
  last=$(rss_kib "$pid")
  echo "soak: $requests requests ($rate req/s); resident memory after the first minute" \
    "$(awk -v k="$at_minute" 'BEGIN { printf "%.1f", k / 1024 }') MiB, at the end" \
    "$(awk -v k="$last" 'BEGIN { printf "%.1f", k / 1024 }') MiB, growth" \
    "$(awk -v a="$at_minute" -v b="$last" 'BEGIN { printf "%.1f", (b - a) / 1024 }') MiB"
fi
echo "== load average after $(cut -d' ' -f1-3 /proc/loadavg)"
