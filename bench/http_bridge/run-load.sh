#!/usr/bin/env bash
# Drives the HTTP bridge with wrk on loopback for a few seconds.
#   bench/http_bridge/run-load.sh BUILD_DIR [SECONDS] [CONNECTIONS] [WORKERS]
set -euo pipefail

build_dir=${1:?build directory}
seconds=${2:-10}
connections=${3:-16}
workers=${4:-4}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/start-server.sh"

start_server "$build_dir/bench/http_bridge/http_bridge_server" --port 0 --workers "$workers"
wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$here/load.lua" "http://127.0.0.1:$server_port"
stop_server
