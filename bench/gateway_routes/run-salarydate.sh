#!/usr/bin/env bash
# A route answered through the application server, side by side with the
# same gateway's early answer, in one run: the simulator and the
# WebGatewayService program start on a demo configuration (loopback ports
# chosen here), and wrk drives GET /salarydate?dbAlias=1 (one server call
# per request, database 1 in the standard mode) and GET / (the 400 the
# request handler gives before any processor) at 1, 8 and 64 connections in
# turn. Printed: requests/s, p50 and p99 of each, and the ratios.
#
#   bench/gateway_routes/run-salarydate.sh BUILD_DIR [SECONDS]
#
# KAVET_HTTP_WORKERS and KAVET_HTTP_IO_THREADS pass through to the gateway.
set -euo pipefail

build_dir=$(cd "${1:?build directory}" && pwd)
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }

work_dir=$(mktemp -d)
sim_pid=
gateway_pid=
cleanup() {
  [[ -n $gateway_pid ]] && kill -TERM "$gateway_pid" 2>/dev/null && wait "$gateway_pid" 2>/dev/null
  [[ -n $sim_pid ]] && kill -TERM "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work_dir"
}
trap cleanup EXIT

# Waits until FILE holds a line starting with PREFIX; prints that line.
wait_for_line() {
  local file=$1 prefix=$2
  for _ in $(seq 200); do
    grep -m1 "^$prefix" "$file" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "no \"$prefix\" line in $file:" >&2
  cat "$file" >&2
  exit 1
}

"$build_dir/apps/appserver-sim/appserver-sim" --port 0 >"$work_dir/sim.out" 2>&1 &
sim_pid=$!
sim_port=$(wait_for_line "$work_dir/sim.out" "listening on " | sed 's/^listening on //')

gateway_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
sed -e "s|<PortNo>[0-9]*</PortNo>|<PortNo>$gateway_port</PortNo>|" \
    -e "s|<commandPort>[0-9]*</commandPort>|<commandPort>$sim_port</commandPort>|" \
    -e "s|<SysLogFile>.*</SysLogFile>|<SysLogFile>$work_dir/gateway.log</SysLogFile>|" \
    "$root/examples/RestServerConfig.xml" >"$work_dir/RestServerConfig.xml"
"$build_dir/apps/WebGatewayService/WebGatewayService" run --config "$work_dir/RestServerConfig.xml" \
  >"$work_dir/gateway.out" 2>&1 &
gateway_pid=$!
wait_for_line "$work_dir/gateway.out" "\*\*\* Service started" >/dev/null

app_id=C7BB409E-051D-46AB-A5E2-669543923E5B
route_url="http://127.0.0.1:$gateway_port/salarydate?dbAlias=1"
early_url="http://127.0.0.1:$gateway_port/"
# The first request connects to the simulator and logs in; both answers are
# checked before anything is measured.
curl -s -H "appId: $app_id" "$route_url" | grep -q '^{"result":"success","data":"[0-9-]*"}$' ||
  { echo "GET /salarydate did not answer the salary date" >&2; exit 1; }
[[ $(curl -s -o /dev/null -w '%{http_code}' -H "appId: $app_id" "$early_url") == 400 ]] ||
  { echo "GET / did not answer 400" >&2; exit 1; }

# wrk's summary as "requests/s p50 p99" (latencies in microseconds) and the
# socket-error line, if any.
measure() {
  local connections=$1 url=$2 threads=$(( $1 < 2 ? 1 : 2 ))
  wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency -H "appId: $app_id" "$url" | awk '
    function us(v) { if (v ~ /us$/) return v + 0; if (v ~ /ms$/) return (v + 0) * 1000; return (v + 0) * 1000000 }
    /^ +50%/ { p50 = us($2) }
    /^ +99%/ { p99 = us($2) }
    /^Requests\/sec/ { rate = $2 }
    /Socket errors/ { errors = $0 }
    END { printf "%d %d %d %s\n", rate, p50, p99, errors }'
}

echo "GET /salarydate?dbAlias=1 (through the simulator) against GET / (early 400); $seconds s a row"
printf '%-6s %12s %12s %7s %10s %10s %10s %10s\n' conns route_req/s early_req/s ratio \
  route_p50 early_p50 route_p99 early_p99
for connections in 1 8 64; do
  read -r r_rate r_p50 r_p99 r_err <<<"$(measure "$connections" "$route_url")"
  read -r e_rate e_p50 e_p99 e_err <<<"$(measure "$connections" "$early_url")"
  printf '%-6s %12s %12s %7.2f %8sus %8sus %8sus %8sus\n' "$connections" "$r_rate" "$e_rate" \
    "$(echo "$r_rate / $e_rate" | bc -l)" "$r_p50" "$e_p50" "$r_p99" "$e_p99"
  [[ -z $r_err$e_err ]] || echo "  $r_err $e_err"
done
