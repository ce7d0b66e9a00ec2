#!/usr/bin/env bash
# Starts the application-server simulator and the gateway on the demo
# configuration, prints curl commands to try, and stops both on Ctrl+C.
set -euo pipefail
build_dir=${1:-build}
config=${2:-examples/RestServerConfig.xml}
sim="$build_dir/apps/appserver-sim/appserver-sim"
gateway="$build_dir/apps/WebGatewayService/WebGatewayService"
requests="$(dirname "$0")/demo-requests.txt"

# Ports of the demo configuration: the gateway listens on 8080, the simulator
# takes commands on 8921 and the command channel on 8922.
gateway_port=8080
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

workdir=$(mktemp -d)
sim_pid=""
gateway_pid=""
stop_all() {
  if [[ -n "$gateway_pid" ]]; then
    kill -TERM "$gateway_pid" 2>/dev/null || true
    wait "$gateway_pid" 2>/dev/null || true
  fi
  if [[ -n "$sim_pid" ]]; then
    kill -TERM "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$workdir"
}
trap stop_all EXIT
trap 'exit 0' INT TERM

# Waits until the file holds a line starting with the pattern; fails after
# 10 s or when the process has ended.
wait_for_line() {
  local file=$1 pattern=$2 pid=$3
  for _ in $(seq 100); do
    grep -q "^$pattern" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# The demo's requests as curl commands, from the list the tests send too.
print_requests() {
  local line method target app_id body command
  while IFS= read -r line; do
    case $line in
      ';'*) ;;
      '') echo ;;
      '#'*) echo "  $line" ;;
      *)
        IFS=$'\t' read -r method target app_id body _ <<<"$line"
        command="curl -i"
        [[ $method != GET ]] && command+=" -X $method"
        command+=" 'http://127.0.0.1:$gateway_port$target' -H 'appId: $app_id'"
        [[ $body != - ]] && command+=" -H 'Content-Type: application/json' -d '$body'"
        echo "  $command"
        ;;
    esac
  done <"$requests"
}

"$sim" "${sim_args[@]}" >"$workdir/sim.out" 2>&1 &
sim_pid=$!
if ! wait_for_line "$workdir/sim.out" "listening on" "$sim_pid"; then
  echo "The simulator did not start:" >&2
  cat "$workdir/sim.out" >&2
  exit 1
fi
echo "Application-server simulator: $(head -1 "$workdir/sim.out")"

# The gateway's lines for the administrator go to standard error: shown here
# as they come, and watched for its start line.
"$gateway" run --config "$config" 2> >(tee "$workdir/gateway.err" >&2) &
gateway_pid=$!
if ! wait_for_line "$workdir/gateway.err" '\*\*\* Service started' "$gateway_pid"; then
  echo "The gateway did not start (see the lines above)." >&2
  exit 1
fi

cat <<EOF

The gateway listens on http://127.0.0.1:$gateway_port (its log: /tmp/KavetRESTService.log).
Try (the appId header is the portal's application id):
EOF
print_requests
cat <<EOF

Stop both with Ctrl+C (the gateway writes its performance summary then).
EOF
wait "$gateway_pid"
