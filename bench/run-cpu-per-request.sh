#!/usr/bin/env bash
# Rate, latency and CPU per request side by side, in one run:
#
#  1. the early answer (GET /version?dbAlias=1 without "appId", answered 400
#     by the request handler) of nginx (the same body from its configuration),
#     of the bench server (bench/http_bridge/gateway_module_server: the
#     HTTP server, the route table and the request handler over test
#     processors) and of the WebGatewayService program, at 1, 8 and 64
#     connections;
#  2. GET /salarydate?dbAlias=1 (one call of the application-server
#     simulator per request) on the program, at 1, 8 and 64 connections;
#  3. the same route through nginx (least_conn, keep-alive) in front of 1, 2
#     and 3 programs over the same simulator, at 32 connections.
#
#   bench/run-cpu-per-request.sh BUILD_DIR [SECONDS] [--reference REF_BUILD_DIR]
#                                [--rounds N] [--https] [--sim PATH]
#
# SECONDS is the length of one row (default 5). --rounds N measures every row
# N times and prints the medians (default 1, or 2 with a reference).
#
# --reference REF_BUILD_DIR: the programs of another build (an older commit)
# beside BUILD_DIR's, each build with its own simulator, gateways and bench
# server; every row runs for the reference build, then for BUILD_DIR's, N
# rounds in turn, and the summary gives each build's median rate and CPU per
# request side by side with new/ref. A reference build without the bench
# server skips that row.
#
# --sim PATH: every build's simulator process runs this one binary (say,
# BUILD_DIR/apps/appserver-sim/appserver-sim) instead of its own build's, so
# that a change of the simulator between the builds cannot pass for one of
# the gateway. Without it each build runs its own simulator binary.
#
# --https: the rows over HTTPS instead, on a self-signed RSA 2048 certificate
# made for the run: the early answer of nginx (ssl on the same certificate
# and key) and of the program (UseSSL) at 1, 8 and 64 connections, and
# /salarydate on the program at 8.
#
# ROWS="NAME/CONNECTIONS ..." in the environment runs those rows only (say
# ROWS="program/1 salarydate/8"); every row by default.
#
# CPU per request is the CPU time (user and system, every thread) the
# subject's processes took during the row, over the requests wrk counted;
# for the proxied rows the gateways' CPU, with nginx's and the simulator's
# beside it. The gateways run at event log level LOG_LEVEL (default 1: no
# line per request), with KAVET_HTTP_WORKERS and KAVET_HTTP_IO_THREADS as
# set; every process runs on the CPUs this script may use (run it under
# taskset to keep it off others). The load average is printed before and
# after the run.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [SECONDS] [--reference REF_BUILD_DIR] [--rounds N] [--https]" \
    "[--sim PATH]" >&2
  exit 2
}
arguments=()
reference=
rounds=
https=0
sim=
while (($#)); do
  case $1 in
    --reference) (($# > 1)) || usage; reference=$2; shift 2 ;;
    --rounds) (($# > 1)) || usage; rounds=$2; shift 2 ;;
    --https) https=1; shift ;;
    --sim) (($# > 1)) || usage; sim=$2; shift 2 ;;
    -*) usage ;;
    *) arguments+=("$1"); shift ;;
  esac
done
((${#arguments[@]} >= 1 && ${#arguments[@]} <= 2)) || usage
rounds=${rounds:-$([[ -n $reference ]] && echo 2 || echo 1)}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "--rounds takes a whole number from 1" >&2; exit 2; }

build_dir=$(cd "${arguments[0]}" && pwd)
seconds=${arguments[1]:-5}
log_level=${LOG_LEVEL:-1}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
app_id=C7BB409E-051D-46AB-A5E2-669543923E5B
early_body='{"result":"error","data":{"code":1,"message":"Invalid request content!"}}'
early_path="/version?dbAlias=1"
salary_path="/salarydate?dbAlias=1"
for tool in wrk nginx curl openssl; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh)" >&2; exit 1; }
done

# The builds measured, the reference first: their folders by tag.
declare -A dir=([new]=$build_dir)
builds=(new)
if [[ -n $reference ]]; then
  dir[ref]=$(cd "$reference" && pwd)
  builds=(ref new)
fi
bench_program=bench/http_bridge/gateway_module_server
# TAG: the simulator binary the build's simulator process runs.
sim_of() { echo "${sim:-${dir[$1]}/apps/appserver-sim/appserver-sim}"; }
for tag in "${builds[@]}"; do
  for program in "${dir[$tag]}/apps/WebGatewayService/WebGatewayService" "$(sim_of "$tag")"; do
    [[ -x $program ]] || { echo "$program is not built" >&2; exit 1; }
  done
done
if ((!https)) && [[ ! -x $build_dir/$bench_program ]]; then
  echo "$build_dir/$bench_program is not built" >&2
  exit 1
fi

source "$here/gateway_routes/gateway-processes.sh"

scheme=http
gateway_names=(gw1 gw2 gw3)
if ((https)); then
  scheme=https
  gateway_names=(gw1)
  gateway_cert=$work/server.pem
  gateway_key=$work/server.key
  openssl req -x509 -newkey rsa:2048 -noenc -days 1 -subj "/CN=127.0.0.1" \
    -addext "subjectAltName=IP:127.0.0.1" -keyout "$gateway_key" -out "$gateway_cert" 2>/dev/null
fi

# TAG: the build's simulator, its gateways over it and (over HTTP, where the
# build has one) its bench server; their ports and processes go to
# port_of[TAG/NAME] and pid_of[TAG/NAME].
declare -A port_of pid_of
start_build() {
  local tag=$1 build_dir=${dir[$1]} name port_var pid_var
  "$(sim_of "$tag")" --port 0 >"$work/$tag-sim.out" 2>&1 &
  pids+=($!)
  pid_of[$tag/sim]=$!
  wait_for "$work/$tag-sim.out" '^listening on'
  sim_port=$(sed -n 's/^listening on //p' "$work/$tag-sim.out")
  for name in "${gateway_names[@]}"; do
    start_gateway "${tag}_$name" "$log_level"
    port_var=${tag}_${name}_port
    pid_var=${tag}_${name}_pid
    port_of[$tag/$name]=${!port_var}
    pid_of[$tag/$name]=${!pid_var}
  done
  if ((!https)) && [[ -x $build_dir/$bench_program ]]; then
    "$build_dir/$bench_program" --port 0 >"$work/$tag-bench.out" &
    pids+=($!)
    pid_of[$tag/bench]=$!
    wait_for "$work/$tag-bench.out" '^listening on'
    port_of[$tag/bench]=$(sed -n 's/^listening on //p' "$work/$tag-bench.out")
  fi
}
for tag in "${builds[@]}"; do start_build "$tag"; done

nginx_port=$(free_port)
if ((https)); then
  write_nginx_conf "  server {
    listen 127.0.0.1:$nginx_port ssl;
    ssl_certificate $gateway_cert;
    ssl_certificate_key $gateway_key;
    ssl_protocols TLSv1.2 TLSv1.3;
    location / { default_type application/json; return 400 '$early_body'; }
  }
"
else
  upstreams=
  for tag in "${builds[@]}"; do
    for n in 1 2 3; do
      port_of[$tag/proxy$n]=$(free_port)
      upstreams+="  upstream ${tag}_gateways$n {"$'\n'"    least_conn;"$'\n'
      for i in $(seq "$n"); do
        upstreams+="    server 127.0.0.1:${port_of[$tag/gw$i]};"$'\n'
      done
      upstreams+="    keepalive 64;"$'\n'"  }"$'\n'
      upstreams+="  server {"$'\n'"    listen 127.0.0.1:${port_of[$tag/proxy$n]};"$'\n'
      upstreams+="    location / { proxy_pass http://${tag}_gateways$n; proxy_http_version 1.1;"
      upstreams+=" proxy_set_header Connection \"\"; }"$'\n'"  }"$'\n'
    done
  done
  write_nginx_conf "  server {
    listen 127.0.0.1:$nginx_port;
    location / { default_type application/json; return 400 '$early_body'; }
  }
$upstreams"
fi
nginx -c "$work/nginx.conf" -p "$work" &
pids+=($!)
nginx_pid=$!
get() { curl -s ${gateway_cert:+-k} "$@"; }
for _ in $(seq 100); do get -o /dev/null "$scheme://127.0.0.1:$nginx_port/" && break; sleep 0.05; done

# Every subject gives the answer measured before anything is measured (the
# first /salarydate of each gateway also connects and logs in).
early_urls=("$scheme://127.0.0.1:$nginx_port")
salary_urls=()
for tag in "${builds[@]}"; do
  early_urls+=("$scheme://127.0.0.1:${port_of[$tag/gw1]}")
  [[ -n ${port_of[$tag/bench]:-} ]] && early_urls+=("http://127.0.0.1:${port_of[$tag/bench]}")
  for name in "${gateway_names[@]}"; do salary_urls+=("$scheme://127.0.0.1:${port_of[$tag/$name]}"); done
  ((https)) || for n in 1 2 3; do salary_urls+=("http://127.0.0.1:${port_of[$tag/proxy$n]}"); done
done
for url in "${early_urls[@]}"; do
  [[ $(get "$url$early_path") == "$early_body" ]] || { echo "the early answer of $url differs" >&2; exit 1; }
done
for url in "${salary_urls[@]}"; do
  get -H "appId: $app_id" "$url$salary_path" | grep -q '^{"result":"success","data":"[0-9-]*"}$' ||
    { echo "GET /salarydate on $url did not answer the salary date" >&2; exit 1; }
done

hz=$(getconf CLK_TCK)
# PIDS...: the CPU clock ticks the processes used so far, every thread (nginx
# with its workers).
cpu_ticks() {
  local total=0 pid list=("$@")
  for pid in "$@"; do
    [[ $pid == "$nginx_pid" ]] && list+=($(pgrep -P "$nginx_pid"))
  done
  for pid in "${list[@]}"; do
    [[ -r /proc/$pid/stat ]] || continue
    total=$((total + $(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat")))
  done
  echo "$total"
}
per_request() {  # TICKS REQUESTS -> microseconds
  echo "$1 $2" | awk -v hz="$hz" '{ printf "%.1f", ($2 > 0 ? $1 / hz / $2 * 1e6 : 0) }'
}

# ROW TAG: what the row drives for the build TAG ("-": nginx alone): url,
# header, the subject's processes, the others shown beside them and their
# names. Fails where the build has no such subject.
target() {
  local name=$1 tag=$2 n i
  header=
  subject=()
  others=()
  other_names=()
  case $name in
    nginx)
      url=$scheme://127.0.0.1:$nginx_port$early_path
      subject=("$nginx_pid")
      ;;
    bench_server)
      [[ -n ${port_of[$tag/bench]:-} ]] || return 1
      url=http://127.0.0.1:${port_of[$tag/bench]}$early_path
      subject=("${pid_of[$tag/bench]}")
      ;;
    program)
      url=$scheme://127.0.0.1:${port_of[$tag/gw1]}$early_path
      subject=("${pid_of[$tag/gw1]}")
      ;;
    salarydate)
      url=$scheme://127.0.0.1:${port_of[$tag/gw1]}$salary_path
      header="appId: $app_id"
      subject=("${pid_of[$tag/gw1]}")
      others=("${pid_of[$tag/sim]}")
      other_names=(sim_us/req)
      ;;
    nginx+*_gateways)
      n=${name//[^0-9]/}
      url=http://127.0.0.1:${port_of[$tag/proxy$n]}$salary_path
      header="appId: $app_id"
      for i in $(seq "$n"); do subject+=("${pid_of[$tag/gw$i]}"); done
      others=("$nginx_pid" "${pid_of[$tag/sim]}")
      other_names=(nginx_us/req sim_us/req)
      ;;
  esac
}

# Every measurement, space-separated, by ROW/CONNECTIONS/TAG: the rate, the
# subject's CPU per request and, by ROW/CONNECTIONS/TAG/INDEX, each other's.
declare -A rates cpus besides beside_names
rows=()
# ROW CONNECTIONS TAG: one wrk run of the row for the build TAG.
measure() {
  local name=$1 connections=$2 tag=$3 threads=$(($2 < 2 ? 1 : 2)) key=$1/$2/$3
  local before_s before_o=() after_s out requests r p50 p99 errors pid i cpu beside=""
  before_s=$(cpu_ticks "${subject[@]}")
  for pid in "${others[@]}"; do before_o+=("$(cpu_ticks "$pid")"); done
  out=$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency ${header:+-H "$header"} "$url")
  after_s=$(cpu_ticks "${subject[@]}")
  read -r requests r p50 p99 errors <<<"$(awk '
    function us(v) { if (v ~ /us$/) return v + 0; if (v ~ /ms$/) return (v + 0) * 1000; return (v + 0) * 1000000 }
    / requests in / { n = $1 }
    /^ +50%/ { p50 = us($2) }
    /^ +99%/ { p99 = us($2) }
    /^Requests\/sec/ { rate = $2 }
    /Socket errors|Non-2xx/ { if ($0 ~ /Socket errors/) errors = "errors" }
    END { printf "%d %d %d %d %s\n", n, rate, p50, p99, errors }' <<<"$out")"
  for i in "${!others[@]}"; do
    cpu=$(per_request $(($(cpu_ticks "${others[$i]}") - before_o[i])) "$requests")
    beside+="  ${other_names[$i]} $cpu"
    besides[$key/$i]+="$cpu "
    beside_names[$key/$i]=${other_names[$i]}
  done
  cpu=$(per_request $((after_s - before_s)) "$requests")
  rates[$key]+="$r "
  cpus[$key]+="$cpu "
  printf '%-22s %5s %-5s %9s %7sus %7sus %10s%s%s\n' "$name" "$connections" "$tag" "$r" \
    "$p50" "$p99" "$cpu" "$beside" "${errors:+ (socket errors)}"
}
# ROW CONNECTIONS: the row ROUNDS times, each build in turn (the reference
# first); nginx's own rows once a round.
row() {
  local name=$1 connections=$2 tag tags=("${builds[@]}")
  [[ -z ${ROWS:-} || " $ROWS " == *" $name/$connections "* ]] || return 0
  [[ $name == nginx ]] && tags=(-)
  rows+=("$name/$connections")
  for _ in $(seq "$rounds"); do
    for tag in "${tags[@]}"; do
      target "$name" "$tag" || continue
      measure "$name" "$connections" "$tag"
    done
  done
}

# HOST:PORT: the protocol and cipher a client agrees on with the server.
tls_agreed() {
  openssl s_client -connect "$1" </dev/null 2>/dev/null |
    awk '/^New, / { sub(/,$/, "", $2); print $2, $NF; exit }'
}

echo "== load average before $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs, $seconds s a row," \
  "$rounds round(s), event log level $log_level"
for tag in "${builds[@]}"; do echo "== $tag: ${dir[$tag]}, simulator $(sim_of "$tag")"; done
if ((https)); then
  echo "== TLS agreed: nginx $(tls_agreed "127.0.0.1:$nginx_port"); program" \
    "$(tls_agreed "127.0.0.1:${port_of[new/gw1]}")"
fi
printf '%-22s %5s %-5s %9s %9s %9s %10s  %s\n' row conns build req/s p50 p99 cpu_us/req others
if ((https)); then
  for connections in 1 8 64; do
    row nginx "$connections"
    row program "$connections"
  done
  row salarydate 8
else
  for connections in 1 8 64; do
    row nginx "$connections"
    row bench_server "$connections"
    row program "$connections"
  done
  for connections in 1 8 64; do row salarydate "$connections"; done
  for n in 1 2 3; do row "nginx+${n}_gateways" 32; done
fi

median() {  # VALUES (space-separated) [FORMAT] -> their median, "-" for none
  tr ' ' '\n' <<<"$1" | grep . | sort -g | awk -v format="${2:-%.1f}" '{ v[NR] = $1 }
    END { if (!NR) print "-"; else printf format "\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
ratio() { echo "$1 $2" | awk '{ printf "%.2f", ($2 > 0 ? $1 / $2 : 0) }'; }
# A / B, "-" where either is missing.
compare() { [[ $1 == - || $2 == - ]] && echo - || ratio "$1" "$2"; }
# ROW/CONNECTIONS TAG -> the median rate; the median CPU per request.
med_rate() { median "${rates[$1/$2]:-}" %.0f; }
med_cpu() { median "${cpus[$1/$2]:-}"; }
rate_of() { [[ $1 == nginx/* ]] && med_rate "$1" - || med_rate "$1" new; }
cpu_of() { [[ $1 == nginx/* ]] && med_cpu "$1" - || med_cpu "$1" new; }

if [[ -n $reference ]]; then
  echo "== medians of $rounds round(s), the reference build (ref) beside BUILD_DIR's (new)"
  printf '%-22s %5s %9s %9s %7s %9s %9s %7s  %s\n' row conns req/s_ref req/s_new new/ref \
    cpu_us_ref cpu_us_new new/ref "others (ref / new)"
  for key in "${rows[@]}"; do
    if [[ $key == nginx/* ]]; then
      printf '%-22s %5s %9s %9s %7s %9s %9s %7s\n' "${key%/*}" "${key#*/}" - "$(med_rate "$key" -)" - \
        - "$(med_cpu "$key" -)" -
      continue
    fi
    ref_rate=$(med_rate "$key" ref) new_rate=$(med_rate "$key" new)
    ref_cpu=$(med_cpu "$key" ref) new_cpu=$(med_cpu "$key" new)
    beside=""
    for i in 0 1; do
      [[ -n ${beside_names[$key/new/$i]:-} ]] || continue
      beside+="  ${beside_names[$key/new/$i]} $(median "${besides[$key/ref/$i]:-}") /"
      beside+=" $(median "${besides[$key/new/$i]}")"
    done
    printf '%-22s %5s %9s %9s %7s %9s %9s %7s%s\n' "${key%/*}" "${key#*/}" "$ref_rate" \
      "$new_rate" "$(compare "$new_rate" "$ref_rate")" "$ref_cpu" "$new_cpu" \
      "$(compare "$new_cpu" "$ref_cpu")" "$beside"
  done
elif ((rounds > 1)); then
  echo "== medians of $rounds rounds"
  printf '%-22s %5s %9s %10s\n' row conns req/s cpu_us/req
  for key in "${rows[@]}"; do
    printf '%-22s %5s %9s %10s\n' "${key%/*}" "${key#*/}" "$(rate_of "$key")" "$(cpu_of "$key")"
  done
fi

echo "== ratios of BUILD_DIR's programs (goals: rate >= 0.8 and CPU <= 2 of nginx's at 8 and 64;"
echo "   salarydate <= 40 us at 8; two gateways >= 1.5 of one)"
for connections in 1 8 64; do
  line="program / nginx at $connections: rate $(compare "$(rate_of "program/$connections")" \
    "$(rate_of "nginx/$connections")"), CPU $(compare "$(cpu_of "program/$connections")" \
    "$(cpu_of "nginx/$connections")")"
  ((https)) || line+="; bench server / nginx: rate $(compare \
    "$(rate_of "bench_server/$connections")" "$(rate_of "nginx/$connections")"), CPU $(compare \
    "$(cpu_of "bench_server/$connections")" "$(cpu_of "nginx/$connections")")"
  echo "$line"
done
echo "salarydate at 8: $(cpu_of salarydate/8) us of gateway CPU a request"
if ((!https)); then
  echo "nginx + 2 gateways / + 1: $(compare "$(rate_of nginx+2_gateways/32)" \
    "$(rate_of nginx+1_gateways/32)"); + 3 / + 1: $(compare "$(rate_of nginx+3_gateways/32)" \
    "$(rate_of nginx+1_gateways/32)")"
fi
echo "== load average after $(cut -d' ' -f1-3 /proc/loadavg)"
