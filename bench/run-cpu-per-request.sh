#!/usr/bin/env bash
# Rate, latency and CPU per request side by side, in one run:
#
#  1. the early answer (GET /version?dbAlias=1 without "appId", answered 400
#     by the request handler) of nginx (the same body from its configuration),
#     of the bench server (bench/http_bridge/gateway_module_server: the
#     HTTP server, the route table and the request handler over test
#     processors) and of the WebGatewayService program, at 1, 8 and 64
#     connections;
#  2. GET /salarydate?dbAlias=1 (one call of the application-server
#     simulator per request) on the program, at 1, 8 and 64 connections;
#  3. the same route through nginx (least_conn, keep-alive) in front of 1, 2
#     and 3 programs over the same simulator, at 32 connections.
#
#   bench/run-cpu-per-request.sh BUILD_DIR [SECONDS]
#
# CPU per request is the CPU time (user and system, every thread) the
# subject's processes took during the row, over the requests wrk counted;
# for the proxied rows the gateways' CPU, with nginx's and the simulator's
# beside it. The gateways run at event log level LOG_LEVEL (default 1: no
# line per request), with KAVET_HTTP_WORKERS and KAVET_HTTP_IO_THREADS as
# set; every process runs on the CPUs this script may use (run it under
# taskset to keep it off others).
set -euo pipefail

build_dir=$(cd "${1:?build directory}" && pwd)
seconds=${2:-5}
log_level=${LOG_LEVEL:-1}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
app_id=C7BB409E-051D-46AB-A5E2-669543923E5B
early_body='{"result":"error","data":{"code":1,"message":"Invalid request content!"}}'
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh)" >&2; exit 1; }
done

source "$here/gateway_routes/gateway-processes.sh"

"$build_dir/apps/appserver-sim/appserver-sim" --port 0 >"$work/sim.out" 2>&1 &
pids+=($!)
sim_pid=$!
wait_for "$work/sim.out" '^listening on'
sim_port=$(sed -n 's/^listening on //p' "$work/sim.out")

for name in gw1 gw2 gw3; do start_gateway "$name" "$log_level"; done

"$build_dir/bench/http_bridge/gateway_module_server" --port 0 >"$work/bench.out" &
pids+=($!)
bench_pid=$!
wait_for "$work/bench.out" '^listening on'
bench_port=$(sed -n 's/^listening on //p' "$work/bench.out")

nginx_port=$(free_port)
proxy_ports=($(free_port) $(free_port) $(free_port))
upstreams=
for n in 1 2 3; do
  upstreams+="  upstream gateways$n {"$'\n'"    least_conn;"$'\n'
  for i in $(seq "$n"); do
    port_var="gw${i}_port"
    upstreams+="    server 127.0.0.1:${!port_var};"$'\n'
  done
  upstreams+="    keepalive 64;"$'\n'"  }"$'\n'
  upstreams+="  server {"$'\n'"    listen 127.0.0.1:${proxy_ports[n - 1]};"$'\n'
  upstreams+="    location / { proxy_pass http://gateways$n; proxy_http_version 1.1;"
  upstreams+=" proxy_set_header Connection \"\"; }"$'\n'"  }"$'\n'
done
write_nginx_conf "  server {
    listen 127.0.0.1:$nginx_port;
    location / { default_type application/json; return 400 '$early_body'; }
  }
$upstreams"
nginx -c "$work/nginx.conf" -p "$work" &
pids+=($!)
nginx_pid=$!
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$nginx_port/" && break; sleep 0.05; done

# Every subject gives the answer measured before anything is measured (the
# first /salarydate of each gateway also connects and logs in).
early_path="/version?dbAlias=1"
for port in "$nginx_port" "$bench_port" "$gw1_port"; do
  [[ $(curl -s "http://127.0.0.1:$port$early_path") == "$early_body" ]] ||
    { echo "the early answer on port $port differs" >&2; exit 1; }
done
for port in "$gw1_port" "$gw2_port" "$gw3_port" "${proxy_ports[@]}"; do
  curl -s -H "appId: $app_id" "http://127.0.0.1:$port/salarydate?dbAlias=1" |
    grep -q '^{"result":"success","data":"[0-9-]*"}$' ||
    { echo "GET /salarydate on port $port did not answer the salary date" >&2; exit 1; }
done

hz=$(getconf CLK_TCK)
# PIDS...: the CPU clock ticks the processes used so far, every thread (nginx
# with its workers).
cpu_ticks() {
  local total=0 pid list=("$@")
  for pid in "$@"; do
    [[ $pid == "$nginx_pid" ]] && list+=($(pgrep -P "$nginx_pid"))
  done
  for pid in "${list[@]}"; do
    [[ -r /proc/$pid/stat ]] || continue
    total=$((total + $(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat")))
  done
  echo "$total"
}
per_request() {  # TICKS REQUESTS -> microseconds
  echo "$1 $2" | awk -v hz="$hz" '{ printf "%.1f", ($2 > 0 ? $1 / hz / $2 * 1e6 : 0) }'
}

declare -A rate cpu
printf '%-22s %5s %9s %9s %9s %10s  %s\n' row conns req/s p50 p99 cpu_us/req others
# NAME CONNECTIONS URL HEADER PIDS...: one wrk row; the subject is the first
# group of PIDS, "--" then the others shown beside it.
row() {
  local name=$1 connections=$2 url=$3 header=$4 threads=$(($2 < 2 ? 1 : 2))
  shift 4
  local subject=() others=()
  while (($#)) && [[ $1 != -- ]]; do subject+=("$1"); shift; done
  (($#)) && shift && others=("$@")
  local before_s before_o out requests
  before_s=$(cpu_ticks "${subject[@]}")
  before_o=()
  for pid in "${others[@]}"; do before_o+=("$(cpu_ticks "$pid")"); done
  out=$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency ${header:+-H "$header"} "$url")
  local after_s
  after_s=$(cpu_ticks "${subject[@]}")
  read -r requests r p50 p99 errors <<<"$(awk '
    function us(v) { if (v ~ /us$/) return v + 0; if (v ~ /ms$/) return (v + 0) * 1000; return (v + 0) * 1000000 }
    / requests in / { n = $1 }
    /^ +50%/ { p50 = us($2) }
    /^ +99%/ { p99 = us($2) }
    /^Requests\/sec/ { rate = $2 }
    /Socket errors|Non-2xx/ { if ($0 ~ /Socket errors/) errors = "errors" }
    END { printf "%d %d %d %d %s\n", n, rate, p50, p99, errors }' <<<"$out")"
  local beside=""
  for i in "${!others[@]}"; do
    beside+="${other_names[$i]} $(per_request $(($(cpu_ticks "${others[$i]}") - before_o[i])) "$requests") "
  done
  rate[$name/$connections]=$r
  cpu[$name/$connections]=$(per_request $((after_s - before_s)) "$requests")
  printf '%-22s %5s %9s %7sus %7sus %10s  %s%s\n' "$name" "$connections" "$r" "$p50" "$p99" \
    "${cpu[$name/$connections]}" "$beside" "${errors:+ (socket errors)}"
}

echo "== load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs, $seconds s a row," \
  "event log level $log_level"
other_names=()
for connections in 1 8 64; do
  row nginx "$connections" "http://127.0.0.1:$nginx_port$early_path" "" "$nginx_pid"
  row bench_server "$connections" "http://127.0.0.1:$bench_port$early_path" "" "$bench_pid"
  row program "$connections" "http://127.0.0.1:$gw1_port$early_path" "" "$gw1_pid"
done
other_names=(sim_us/req)
for connections in 1 8 64; do
  row salarydate "$connections" "http://127.0.0.1:$gw1_port/salarydate?dbAlias=1" \
    "appId: $app_id" "$gw1_pid" -- "$sim_pid"
done
other_names=(nginx_us/req sim_us/req)
for n in 1 2 3; do
  gateway_pids=()
  for i in $(seq "$n"); do pid_var="gw${i}_pid"; gateway_pids+=("${!pid_var}"); done
  row "nginx+${n}_gateways" 32 "http://127.0.0.1:${proxy_ports[n - 1]}/salarydate?dbAlias=1" \
    "appId: $app_id" "${gateway_pids[@]}" -- "$nginx_pid" "$sim_pid"
done

ratio() { echo "$1 $2" | awk '{ printf "%.2f", ($2 > 0 ? $1 / $2 : 0) }'; }
echo "== ratios (goals: rate >= 0.8 and CPU <= 2 of nginx's at 8 and 64; salarydate <= 40 us at 8;"
echo "   two gateways >= 1.5 of one)"
for connections in 1 8 64; do
  echo "program / nginx at $connections: rate $(ratio "${rate[program/$connections]}" \
    "${rate[nginx/$connections]}"), CPU $(ratio "${cpu[program/$connections]}" \
    "${cpu[nginx/$connections]}"); bench server / nginx: rate $(ratio \
    "${rate[bench_server/$connections]}" "${rate[nginx/$connections]}"), CPU $(ratio \
    "${cpu[bench_server/$connections]}" "${cpu[nginx/$connections]}")"
done
echo "salarydate at 8: ${cpu[salarydate/8]} us of gateway CPU a request"
echo "nginx + 2 gateways / + 1: $(ratio "${rate[nginx+2_gateways/32]}" \
  "${rate[nginx+1_gateways/32]}"); + 3 / + 1: $(ratio "${rate[nginx+3_gateways/32]}" \
  "${rate[nginx+1_gateways/32]}")"
