#!/usr/bin/env bash
# Starts the application-server simulator and the gateway on the demo
# configuration, prints curl commands to try, and stops both on Ctrl+C.
set -euo pipefail
build_dir=${1:-build}
config=${2:-examples/RestServerConfig.xml}
sim="$build_dir/apps/appserver-sim/appserver-sim"
gateway="$build_dir/apps/WebGatewayService/WebGatewayService"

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

  # the configured databases, answered without the application server
  curl -i http://127.0.0.1:$gateway_port/dbaliases -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'

  # the application server's version and the gateway's, through the simulator
  curl -i 'http://127.0.0.1:$gateway_port/version?dbAlias=1' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'

  # initialise the portal database (a second call answers the repeated-call warning)
  curl -i -X POST 'http://127.0.0.1:$gateway_port/init?dbAlias=2' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'

  # log in as a demo portal user (a wrong password answers 401)
  curl -i -X POST http://127.0.0.1:$gateway_port/login -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B' \\
       -H 'Content-Type: application/json' -d '{"dbAlias":2,"userName":"ivan.petrov","paswd":"portal-demo-1"}'

  # the salary date of the portal database
  curl -i 'http://127.0.0.1:$gateway_port/salarydate?dbAlias=2' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'

  # the company, its calendar of a month, the sub-units of unit 1
  curl -i 'http://127.0.0.1:$gateway_port/companyinfo?dbAlias=2' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'
  curl -i 'http://127.0.0.1:$gateway_port/globalcalendar?dbAlias=2&year=2026&month=12' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'
  curl -i 'http://127.0.0.1:$gateway_port/entstructunits/1/subunits?dbAlias=2' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'

  # the document templates, absence items, one employee, the deleted portal
  # users and the e-mail messages of the demo data
  curl -i 'http://127.0.0.1:$gateway_port/templates' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'
  curl -i 'http://127.0.0.1:$gateway_port/absitems?dbAlias=1' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'
  curl -i 'http://127.0.0.1:$gateway_port/employees/17?dbAlias=1' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'
  curl -i 'http://127.0.0.1:$gateway_port/deletedusers?dbAlias=1' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'
  curl -i 'http://127.0.0.1:$gateway_port/emails?dbAlias=1' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'

  # a database the configuration does not hold: status 400, error type 3
  curl -i 'http://127.0.0.1:$gateway_port/version?dbAlias=9' -H 'appId: C7BB409E-051D-46AB-A5E2-669543923E5B'

  # a path no route takes: status 400 and the error envelope
  curl -i http://127.0.0.1:$gateway_port/nothing-here -H 'appId: demo'

  # a route whose processor is not built yet: status 500 without a body
  curl -i http://127.0.0.1:$gateway_port/users -H 'appId: demo'

Stop both with Ctrl+C (the gateway writes its performance summary then).
EOF
wait "$gateway_pid"
