#!/usr/bin/env bash
# Drives the HTTP bridge with wrk on loopback for a few seconds.
#   bench/http_bridge/run-load.sh BUILD_DIR [SECONDS] [CONNECTIONS] [WORKERS]
set -euo pipefail

build_dir=${1:?build directory}
seconds=${2:-10}
connections=${3:-16}
workers=${4:-8}
here=$(cd "$(dirname "$0")" && pwd)
server="$build_dir/bench/http_bridge/http_bridge_server"

output=$(mktemp)
"$server" --port 0 --workers "$workers" >"$output" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$output"' EXIT

for _ in $(seq 100); do
  grep -q '^listening on' "$output" && break
  sleep 0.05
done
port=$(sed -n 's/^listening on //p' "$output")
[[ -n $port ]] || { echo "server did not start" >&2; exit 1; }

wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$here/load.lua" "http://127.0.0.1:$port"
kill -TERM "$pid"
wait "$pid"
