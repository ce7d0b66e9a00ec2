#!/usr/bin/env bash
# Starts the application-server simulator and the gateway on the demo
# configuration (what of them has been built), and stops them on Ctrl+C.
set -euo pipefail
build_dir=${1:-build}
config=${2:-examples/RestServerConfig.xml}
sim="$build_dir/apps/appserver-sim/appserver-sim"
gateway="$build_dir/apps/WebGatewayService/WebGatewayService"

# Ports of the demo configuration: command port 8921, command channel 8922.
sim_args=(--port 8921 --command-channel-port 8922)

if [[ ! -x "$sim" ]]; then
  echo "The simulator is not built; nothing to start." >&2
  exit 1
fi
if [[ ! -x "$gateway" ]]; then
  echo "The gateway program is not part of this build yet; starting the simulator alone."
  echo "Stop it with Ctrl+C."
  exec "$sim" "${sim_args[@]}"
fi
"$sim" "${sim_args[@]}" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true' EXIT
"$gateway" run --config "$config"
