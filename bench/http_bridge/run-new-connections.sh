#!/usr/bin/env bash
# New connections under load, side by side in one run: for each build, wrk
# keeps 64 connections alive on the early answer (GET /version?dbAlias=1
# without "appId", answered 400 on the I/O thread that read it) while
# new_connection_probe runs 16 threads that each connect, send
# GET /salarydate?dbAlias=1 with the portal's appId and close at once, and
# opens a new connection every 100 ms whose GET / it times from the connect
# to the end of the answer. Prints, per build and round, the probes, the
# share answered within 100 ms, p50, p99 and the slowest, with wrk's rate
# beside them.
#
#   bench/http_bridge/run-new-connections.sh BUILD_DIR [SECONDS] [--reference REF_BUILD_DIR]
#                                            [--rounds N] [--sim PATH]
#
# SECONDS is the probe's time per row (default 15). --reference: the
# WebGatewayService of another build (an older commit) beside BUILD_DIR's;
# rows alternate, the reference first, N rounds (default 1). Every gateway
# runs against ONE simulator process, of BUILD_DIR's appserver-sim unless
# --sim names another binary, so that a change of the simulator cannot pass
# for one of the gateway. The load average is printed before and after.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [SECONDS] [--reference REF_BUILD_DIR] [--rounds N] [--sim PATH]" >&2
  exit 2
}
arguments=()
reference=
rounds=1
sim=
while (($#)); do
  case $1 in
    --reference) (($# > 1)) || usage; reference=$2; shift 2 ;;
    --rounds) (($# > 1)) || usage; rounds=$2; shift 2 ;;
    --sim) (($# > 1)) || usage; sim=$2; shift 2 ;;
    -*) usage ;;
    *) arguments+=("$1"); shift ;;
  esac
done
((${#arguments[@]} >= 1 && ${#arguments[@]} <= 2)) || usage
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "--rounds takes a whole number from 1" >&2; exit 2; }
build_dir=$(cd "${arguments[0]}" && pwd)
seconds=${arguments[1]:-15}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
sim=${sim:-$build_dir/apps/appserver-sim/appserver-sim}
probe=$build_dir/bench/http_bridge/new_connection_probe
command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }

declare -A dir=([new]=$build_dir)
builds=(new)
if [[ -n $reference ]]; then
  dir[ref]=$(cd "$reference" && pwd)
  builds=(ref new)
fi
for program in "$sim" "$probe" "${dir[@]/%//apps/WebGatewayService/WebGatewayService}"; do
  [[ -x $program ]] || { echo "$program is not built" >&2; exit 1; }
done

source "$repo/bench/gateway_routes/gateway-processes.sh"

"$sim" --port 0 >"$work/sim.out" 2>&1 &
pids+=($!)
wait_for "$work/sim.out" '^listening on'
sim_port=$(sed -n 's/^listening on //p' "$work/sim.out")

declare -A port_of
for tag in "${builds[@]}"; do
  build_dir=${dir[$tag]} start_gateway "gw_$tag" 1
  port_var=gw_${tag}_port
  port_of[$tag]=${!port_var}
  # Connects and logs in before anything is timed.
  curl -s -H "appId: C7BB409E-051D-46AB-A5E2-669543923E5B" \
    "http://127.0.0.1:${port_of[$tag]}/salarydate?dbAlias=1" | grep -q '"result":"success"' ||
    { echo "the $tag gateway did not answer the salary date" >&2; exit 1; }
done

echo "== load average before $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs, $seconds s a row," \
  "$rounds round(s)"
echo "== simulator: $sim"
for tag in "${builds[@]}"; do echo "== $tag: ${dir[$tag]}"; done
for round in $(seq "$rounds"); do
  for tag in "${builds[@]}"; do
    port=${port_of[$tag]}
    wrk -t2 -c64 -d"$((seconds + 2))s" "http://127.0.0.1:$port/version?dbAlias=1" >"$work/wrk.out" &
    wrk_pid=$!
    sleep 1
    result=$("$probe" --port "$port" --seconds "$seconds" --closers 16 --interval-ms 100)
    wait "$wrk_pid"
    rate=$(awk '/^Requests\/sec/ { printf "%d", $2 }' "$work/wrk.out")
    echo "round $round $tag: $result; wrk $rate req/s"
  done
done
echo "== load average after $(cut -d' ' -f1-3 /proc/loadavg)"
