#!/usr/bin/env bash
# Starts the application-server simulator and the gateway on the demo
# configuration, and stops both on Ctrl+C.
set -euo pipefail
build_dir=${1:-build}
config=${2:-examples/RestServerConfig.xml}
sim="$build_dir/apps/appserver-sim/appserver-sim"
gateway="$build_dir/apps/WebGatewayService/WebGatewayService"
if [[ ! -x "$sim" || ! -x "$gateway" ]]; then
  echo "The simulator and the gateway are not built yet; nothing to start."
  echo "Built so far:"
  find "$build_dir" -maxdepth 3 -type f -perm -u+x -path '*/apps/*' 2>/dev/null || true
  exit 0
fi
"$sim" --port 8921 --command-channel-port 8922 &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true' EXIT
"$gateway" run --config "$config"
