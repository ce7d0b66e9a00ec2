# Sourced by the benchmarks that run the WebGatewayService program: a folder
# of the run's own (work) whose processes (pids) are stopped and which is
# removed when the script exits, and the program on a configuration of its
# own. The sourcing script sets build_dir and repo first, and sim_port before
# start_gateway.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}
wait_for() {  # FILE PATTERN
  for _ in $(seq 200); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "not started: $1" >&2
  cat "$1" >&2
  exit 1
}

# NAME LOG_LEVEL: the program over the simulator on sim_port, on the CPUs in
# gateway_cpus when that is set, serving HTTPS with the certificate and the
# key (without a password) in gateway_cert and gateway_key when those are
# set; sets NAME_port and NAME_pid.
start_gateway() {
  local name=$1 level=$2 port tls=()
  port=$(free_port)
  if [[ -n ${gateway_cert:-} ]]; then
    tls=(-e "s|<UseSSL>[0-9]*</UseSSL>|<UseSSL>1</UseSSL>|"
      -e "s|<CertFile>.*</CertFile>|<CertFile>$gateway_cert</CertFile>|"
      -e "s|<KeyFile>.*</KeyFile>|<KeyFile>$gateway_key</KeyFile>|")
  fi
  sed "${tls[@]}" -e "s|<PortNo>[0-9]*</PortNo>|<PortNo>$port</PortNo>|" \
    -e "s|<commandPort>[0-9]*</commandPort>|<commandPort>$sim_port</commandPort>|" \
    -e "s|<filePort>[0-9]*</filePort>|<filePort>$(free_port)</filePort>|" \
    -e "s|<SysLogFile>.*</SysLogFile>|<SysLogFile>$work/$name.log</SysLogFile>|" \
    -e "s|<EventLogLevel>[0-9]*</EventLogLevel>|<EventLogLevel>$level</EventLogLevel>|" \
    "$repo/examples/RestServerConfig.xml" >"$work/$name.xml"
  ${gateway_cpus:+taskset -c "$gateway_cpus"} "$build_dir/apps/WebGatewayService/WebGatewayService" \
    run --config "$work/$name.xml" 2>"$work/$name.err" &
  pids+=($!)
  printf -v "${name}_pid" %s $!
  printf -v "${name}_port" %s "$port"
  wait_for "$work/$name.err" 'Service started'
}

# nginx's configuration in $work/nginx.conf: two workers in the foreground,
# no access log, and the http block's body as given (its servers).
write_nginx_conf() {  # HTTP_BLOCK_BODY
  cat >"$work/nginx.conf" <<CONF
worker_processes 2;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
$1}
CONF
}
