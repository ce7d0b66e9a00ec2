#!/usr/bin/env bash
# Clients that ask and leave while a server call hangs, side by side in one
# run: for each build and round, a fresh simulator is stopped (SIGSTOP), one
# GET /salarydate then waits in its call holding the request lock, and
# departed_flood.py sends CLIENTS clients that each connect, send
# GET /salarydate and close at once, probing GET / on a new connection every
# 100 ms and reading the gateway's descriptors and resident memory; then the
# simulator goes on (SIGCONT) and the held request's status is printed.
#
#   bench/http_bridge/run-departed-flood.sh BUILD_DIR [CLIENTS] [--reference REF_BUILD_DIR]
#                                           [--rounds N] [--sim PATH]
#
# CLIENTS defaults to 12000. --reference: the WebGatewayService of another
# build beside BUILD_DIR's; rows alternate, the reference first, N rounds
# (default 1). Every simulator runs one binary: BUILD_DIR's appserver-sim
# unless --sim names another. The gateways run with the open-file limit of
# this shell (ulimit -n); the load average is printed before and after.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [CLIENTS] [--reference REF_BUILD_DIR] [--rounds N] [--sim PATH]" >&2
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
clients=${arguments[1]:-12000}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
sim=${sim:-$build_dir/apps/appserver-sim/appserver-sim}
app_id=C7BB409E-051D-46AB-A5E2-669543923E5B

declare -A dir=([new]=$build_dir)
builds=(new)
if [[ -n $reference ]]; then
  dir[ref]=$(cd "$reference" && pwd)
  builds=(ref new)
fi
for program in "$sim" "${dir[@]/%//apps/WebGatewayService/WebGatewayService}"; do
  [[ -x $program ]] || { echo "$program is not built" >&2; exit 1; }
done

source "$repo/bench/gateway_routes/gateway-processes.sh"

echo "== load average before $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs, $clients clients," \
  "$rounds round(s), ulimit -n $(ulimit -n)"
echo "== simulator: $sim"
for tag in "${builds[@]}"; do echo "== $tag: ${dir[$tag]}"; done
for round in $(seq "$rounds"); do
  for tag in "${builds[@]}"; do
    "$sim" --port 0 >"$work/sim-$tag-$round.out" 2>&1 &
    sim_pid=$!
    pids+=("$sim_pid")
    wait_for "$work/sim-$tag-$round.out" '^listening on'
    sim_port=$(sed -n 's/^listening on //p' "$work/sim-$tag-$round.out")
    build_dir=${dir[$tag]} start_gateway "gw_${tag}_$round" 1
    port_var=gw_${tag}_${round}_port
    pid_var=gw_${tag}_${round}_pid
    port=${!port_var}
    # Connects and logs in, then the simulator stops and a call hangs.
    curl -s -H "appId: $app_id" "http://127.0.0.1:$port/salarydate?dbAlias=1" |
      grep -q '"result":"success"' || { echo "the $tag gateway did not answer" >&2; exit 1; }
    kill -STOP "$sim_pid"
    curl -s -o /dev/null -w '%{http_code}' -H "appId: $app_id" \
      "http://127.0.0.1:$port/salarydate?dbAlias=1" >"$work/held-$tag-$round" &
    held=$!
    sleep 0.5
    result=$(python3 "$here/departed_flood.py" --port "$port" --pid "${!pid_var}" --clients "$clients")
    kill -CONT "$sim_pid"
    wait "$held" || true
    echo "round $round $tag: $result held=$(cat "$work/held-$tag-$round")"
    kill -TERM "${!pid_var}" "$sim_pid"
    wait "${!pid_var}" "$sim_pid" 2>/dev/null || true
  done
done
echo "== load average after $(cut -d' ' -f1-3 /proc/loadavg)"
