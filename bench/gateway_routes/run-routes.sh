#!/usr/bin/env bash
# The gateway's proxied routes side by side, in one run: the real
# WebGatewayService program over the simulator (route_sim_host) answering
# GET /salarydate (one server call) and GET /absitems (GetData, a 40-row
# dataset), against the same program's early answer (GET /version without
# "appId", answered before any processor) and against nginx serving the same
# bodies as static files; a second gateway with the request log on (event log
# level 0) against the first (log off) on /salarydate. wrk drives each row in
# turn, ROUNDS times interleaved; the script prints every round, then the
# medians with their spread (min-max) and the ratios, and the gateway's
# resident memory idle and after the load.
#
#   bench/gateway_routes/run-routes.sh BUILD_DIR [SECONDS] [ROUNDS] [SOAK_SECONDS]
#
# SOAK_SECONDS > 0 adds a long run at 64 connections on /salarydate with the
# resident memory sampled every 10 s. The gateways run on CPUs 0-3, wrk and
# nginx on 4-7 (when the machine has 8).
set -euo pipefail

build_dir=$(cd "${1:?build directory}" && pwd)
seconds=${2:-5}
rounds=${3:-3}
soak=${4:-0}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
command -v wrk >/dev/null || { echo "wrk is not installed (scripts/install-deps.sh)" >&2; exit 1; }
command -v nginx >/dev/null || { echo "nginx is not installed (scripts/install-deps.sh)" >&2; exit 1; }

server_cpus=0-3
load_cpus=4-7
[[ $(nproc) -ge 8 ]] || { server_cpus=0-$(( $(nproc) - 1 )); load_cpus=$server_cpus; }

app_id=C7BB409E-051D-46AB-A5E2-669543923E5B
gateway_cpus=$server_cpus
source "$here/gateway-processes.sh"

"$build_dir/bench/gateway_routes/route_sim_host" >"$work/sim.out" 2>&1 &
pids+=($!)
wait_for "$work/sim.out" '^listening on'
sim_port=$(sed -n 's/^listening on //p' "$work/sim.out")

start_gateway quiet 1
start_gateway logged 0

get() { curl -s "$@"; }
gw="http://127.0.0.1:$quiet_port"
# The bodies nginx serves are the gateway's own answers, taken once.
get -H "appId: $app_id" "$gw/salarydate?dbAlias=2" >"$work/salarydate.json"
get -H "appId: $app_id" "$gw/absitems?dbAlias=2" >"$work/absitems.json"
get "$gw/version?dbAlias=1" >"$work/version.json"
grep -q '"result":"success"' "$work/salarydate.json" || { echo "salarydate failed" >&2; exit 1; }
grep -q '"result":"success"' "$work/absitems.json" || { echo "absitems failed" >&2; exit 1; }

# nginx's workers may run as another user: they need to read the bodies.
chmod 755 "$work"
chmod 644 "$work"/*.json
nginx_port=$(free_port)
write_nginx_conf "  default_type application/json;
  server {
    listen 127.0.0.1:$nginx_port;
    location = /salarydate { alias $work/salarydate.json; }
    location = /absitems { alias $work/absitems.json; }
  }
"
taskset -c "$load_cpus" nginx -c "$work/nginx.conf" -p "$work" &
pids+=($!)
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$nginx_port/absitems" && break; sleep 0.05; done
cmp -s <(get "http://127.0.0.1:$nginx_port/absitems") "$work/absitems.json" ||
  { echo "nginx's body differs" >&2; exit 1; }

rss() { ps -o rss= -p "$1" | tr -d ' '; }
idle_rss=$(rss "$quiet_pid")

# ROW CONNECTIONS -> "rate p99_us errors"
declare -A urls=(
  [early]="$gw/version?dbAlias=1"
  [salarydate]="$gw/salarydate?dbAlias=2"
  [absitems]="$gw/absitems?dbAlias=2"
  [nginx_salarydate]="http://127.0.0.1:$nginx_port/salarydate"
  [nginx_absitems]="http://127.0.0.1:$nginx_port/absitems"
  [log_off]="$gw/salarydate?dbAlias=2"
  [log_on]="http://127.0.0.1:$logged_port/salarydate?dbAlias=2"
)
rows=(early salarydate absitems nginx_salarydate nginx_absitems log_off log_on)
measure() {
  local row=$1 connections=$2 header=()
  [[ $row == early || $row == nginx_* ]] || header=(-H "appId: $app_id")
  taskset -c "$load_cpus" wrk -t2 -c"$connections" -d"${seconds}s" --latency "${header[@]}" \
    "${urls[$row]}" | awk '
    function us(v) { if (v ~ /us$/) return v + 0; if (v ~ /ms$/) return (v + 0) * 1000; return (v + 0) * 1000000 }
    /^ +99%/ { p99 = us($2) }
    /^Requests\/sec/ { rate = $2 }
    /Socket errors/ { errors = errors "socket-errors " }
    END { printf "%d %d %s\n", rate, p99, errors }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) CPUs; gateways on $server_cpus, wrk and nginx on $load_cpus"
echo "$rounds rounds of $seconds s a row"
results="$work/results"
for round in $(seq "$rounds"); do
  for connections in 8 64; do
    for row in "${rows[@]}"; do
      read -r rate p99 errors <<<"$(measure "$row" "$connections")"
      echo "$round $connections $row $rate $p99 $errors" | tee -a "$results"
    done
  done
done

echo
echo "medians over $rounds rounds (min-max): requests/s, p99"
python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    f = line.split()
    rows.setdefault((int(f[1]), f[2]), []).append((float(f[3]), float(f[4])))
def med(key, i):
    return statistics.median(v[i] for v in rows[key])
def span(key, i):
    vals = [v[i] for v in rows[key]]
    return "%d-%d" % (min(vals), max(vals))
for c in sorted({k[0] for k in rows}):
    print("%d connections" % c)
    for name in ["early", "salarydate", "absitems", "nginx_salarydate", "nginx_absitems", "log_off", "log_on"]:
        k = (c, name)
        print("  %-17s %9.0f req/s (%s)   p99 %7.0f us (%s)" % (name, med(k, 0), span(k, 0), med(k, 1), span(k, 1)))
    # Ratios of the medians, and their range over the rounds (round by round).
    def ratio(a, b):
        per_round = [x[0] / y[0] for x, y in zip(rows[(c, a)], rows[(c, b)]) if y[0]]
        return "%.2f (%.2f-%.2f)" % (med((c, a), 0) / med((c, b), 0), min(per_round), max(per_round))
    print("  ratio salarydate / early        %s" % ratio("salarydate", "early"))
    print("  ratio absitems / early          %s" % ratio("absitems", "early"))
    print("  ratio salarydate / nginx        %s" % ratio("salarydate", "nginx_salarydate"))
    print("  ratio absitems / nginx          %s" % ratio("absitems", "nginx_absitems"))
    print("  ratio log on / log off          %s" % ratio("log_on", "log_off"))
PY
echo "gateway RSS idle: $idle_rss KiB, after the rounds: $(rss "$quiet_pid") KiB"

if (( soak > 0 )); then
  echo "soak: $soak s at 64 connections on /salarydate, RSS every 10 s (KiB):"
  taskset -c "$load_cpus" wrk -t2 -c64 -d"${soak}s" -H "appId: $app_id" "$gw/salarydate?dbAlias=2" \
    >"$work/soak.txt" &
  soak_pid=$!
  samples=()
  while kill -0 "$soak_pid" 2>/dev/null; do samples+=("$(rss "$quiet_pid")"); sleep 10; done
  wait "$soak_pid" || true
  echo "  ${samples[*]}"
  grep -E 'Requests/sec|requests in|Socket errors' "$work/soak.txt" | sed 's/^/  /'
fi
