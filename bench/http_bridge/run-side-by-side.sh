#!/usr/bin/env bash
# The gateway's early answer side by side with nginx, in one run: nginx (its
# own configuration on a free loopback port) answers every request with the
# same 400 JSON the gateway's request handler gives GET /version without an
# "appId" header; wrk drives each at 1, 8 and 64 connections in turn, and the
# script prints the rates, the medians and their ratios, and the gateway's
# resident memory before and after.
#
#   bench/http_bridge/run-side-by-side.sh BUILD_DIR [SECONDS] [IO_THREADS] [WORKERS]
#
# nginx runs as many worker processes as the gateway has I/O threads.
set -euo pipefail

build_dir=${1:?build directory}
seconds=${2:-10}
io_threads=${3:-2}
workers=${4:-4}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/start-server.sh"
command -v nginx >/dev/null || { echo "nginx is not installed (scripts/install-deps.sh)" >&2; exit 1; }

body='{"result":"error","data":{"code":1,"message":"Invalid request content!"}}'
nginx_dir=$(mktemp -d)
nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$nginx_dir/nginx.conf" <<CONF
worker_processes $io_threads;
daemon off;
pid $nginx_dir/nginx.pid;
error_log $nginx_dir/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  server {
    listen 127.0.0.1:$nginx_port;
    location / {
      default_type application/json;
      return 400 '$body';
    }
  }
}
CONF
nginx -c "$nginx_dir/nginx.conf" -p "$nginx_dir" &
nginx_pid=$!
start_server "$build_dir/bench/http_bridge/gateway_module_server" --port 0 \
  --workers "$workers" --io-threads "$io_threads"
trap 'kill "$server_pid" "$nginx_pid" 2>/dev/null || true; rm -rf "$nginx_dir"' EXIT
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$nginx_port/" && break
  sleep 0.05
done

gateway_url="http://127.0.0.1:$server_port/version?dbAlias=1"
nginx_url="http://127.0.0.1:$nginx_port/version?dbAlias=1"
[[ $(curl -s "$gateway_url") == "$body" ]] || { echo "the gateway's answer differs" >&2; exit 1; }
[[ $(curl -s "$nginx_url") == "$body" ]] || { echo "nginx's answer differs" >&2; exit 1; }

rss() { ps -o rss= -p "$server_pid" | tr -d ' '; }
# wrk's summary as "requests/s p50"; the p50 in microseconds.
measure() {
  local connections=$1 url=$2 threads=$(( $1 < 2 ? 1 : 2 ))
  wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "$url" | awk '
    function us(v) { if (v ~ /us$/) return v + 0; if (v ~ /ms$/) return (v + 0) * 1000; return (v + 0) * 1000000 }
    /^ +50%/ { p50 = us($2) }
    /^Requests\/sec/ { rate = $2 }
    /Socket errors|Non-2xx/ { if ($0 ~ /Socket errors/) errors = $0 }
    END { printf "%d %d %s\n", rate, p50, errors }'
}

echo "gateway: $io_threads I/O threads, $workers workers; nginx: $io_threads worker processes; $seconds s a row"
echo "gateway RSS before: $(rss) KiB"
printf '%-12s %14s %14s %8s %12s %12s %8s\n' connections gateway_req/s nginx_req/s ratio gateway_p50 nginx_p50 ratio
for connections in 1 8 64; do
  read -r g_rate g_p50 g_err <<<"$(measure "$connections" "$gateway_url")"
  read -r n_rate n_p50 n_err <<<"$(measure "$connections" "$nginx_url")"
  printf '%-12s %14s %14s %8.2f %10sus %10sus %8.2f\n' "$connections" "$g_rate" "$n_rate" \
    "$(echo "$g_rate / $n_rate" | bc -l)" "$g_p50" "$n_p50" "$(echo "$g_p50 / $n_p50" | bc -l)"
  [[ -z $g_err$n_err ]] || echo "  $g_err $n_err"
done
echo "gateway RSS after: $(rss) KiB"
stop_server
