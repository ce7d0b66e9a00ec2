# Sourced by the load scripts. start_server PROGRAM ARGS...: starts a
# benchmark server in the background, waits for its "listening on N" line,
# and sets server_pid and server_port; the server is stopped when the script
# exits.
start_server() {
  local output
  output=$(mktemp)
  "$@" >"$output" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    grep -q '^listening on' "$output" && break
    sleep 0.05
  done
  server_port=$(sed -n 's/^listening on //p' "$output")
  rm -f "$output"
  [[ -n $server_port ]] || { echo "server did not start" >&2; exit 1; }
}

stop_server() {
  kill -TERM "$server_pid"
  wait "$server_pid"
}
