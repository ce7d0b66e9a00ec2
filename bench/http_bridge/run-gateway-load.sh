#!/usr/bin/env bash
# Drives the gateway's web module with wrk on loopback: GET "/version" without
# the "appId" header, which the request handler answers 400 "Invalid request
# content!" after the route, the parser and processor factories, the request
# lock, the counter and the log call. Runs 1, 8 and 64 connections in turn.
#   bench/http_bridge/run-gateway-load.sh BUILD_DIR [SECONDS] [WORKERS] [LOG_FILE]
set -euo pipefail

build_dir=${1:?build directory}
seconds=${2:-10}
workers=${3:-4}
log_file=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/start-server.sh"

args=(--port 0 --workers "$workers")
[[ -n $log_file ]] && args+=(--log "$log_file")
start_server "$build_dir/bench/http_bridge/gateway_module_server" "${args[@]}"
for connections in 1 8 64; do
  echo "== $connections connections, $workers workers"
  wrk -t"$((connections < 2 ? 1 : 2))" -c"$connections" -d"${seconds}s" --latency \
    "http://127.0.0.1:$server_port/version?dbAlias=1"
done
stop_server
