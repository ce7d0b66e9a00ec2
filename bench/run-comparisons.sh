#!/usr/bin/env bash
# Every comparison of the gateway's speed against its anchor, in one run:
#
#  1. dataset answers to JSON: the rows written straight into the envelope
#     (and through the older tree of values) against RapidJSON's writer;
#  2. EchoString through the application-server layer against a bare TCP
#     exchange of the same bytes, for 16 bytes and 4 KiB;
#  3. the real gateway's proxied routes against its early answer and nginx,
#     and the request log on against off (bench/gateway_routes/run-routes.sh).
#
#   bench/run-comparisons.sh BUILD_DIR [SECONDS] [ROUNDS] [SOAK_SECONDS]
#
# Anchor and subject always run in the same run, interleaved: the benchmarks
# with random interleaving of ROUNDS repetitions, the routes in ROUNDS rounds
# of SECONDS a row. Prints the medians, their spread and the ratios.
set -euo pipefail

build_dir=$(cd "${1:?build directory}" && pwd)
seconds=${2:-5}
rounds=${3:-5}
soak=${4:-0}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build_dir" --target dataset_json_bench appserver_echo_bench route_sim_host \
  WebGatewayService >/dev/null

# BENCHMARK FILTER: runs it with ROUNDS interleaved repetitions, JSON out.
run_bench() {
  "$1" --benchmark_filter="$2" --benchmark_repetitions="$rounds" \
    --benchmark_enable_random_interleaving=true --benchmark_format=json 2>/dev/null
}
# FILE SUBJECT ANCHOR LABEL: the medians of real time and their ratio.
ratio() {
  python3 - "$@" <<'PY'
import json, statistics, sys
data = json.load(open(sys.argv[1]))
scale = {"ns": 0.001, "us": 1.0, "ms": 1000.0, "s": 1e6}
times = {}
for b in data["benchmarks"]:
    if b.get("run_type") == "iteration":
        times.setdefault(b["run_name"], []).append(b["real_time"] * scale[b["time_unit"]])
def show(name):
    t = times[name]
    return statistics.median(t), "%s median %.1f us (%.1f-%.1f)" % (name, statistics.median(t), min(t), max(t))
s, s_text = show(sys.argv[2])
a, a_text = show(sys.argv[3])
print("  " + s_text)
print("  " + a_text)
print("  ratio %s: %.2f" % (sys.argv[4], s / a))
PY
}

echo "== load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs, $rounds repetitions"
echo "== 1. dataset to JSON (10,000 rows x 20 columns)"
run_bench "$build_dir/bench/dataset_json/dataset_json_bench" \
  'BM_DatasetToJsonTextEnvelope|BM_DatasetToJsonEnvelope|BM_RapidJsonWriterDirect' >"$work/dataset.json"
ratio "$work/dataset.json" BM_DatasetToJsonTextEnvelope BM_RapidJsonWriterDirect \
  "straight into the envelope / RapidJSON (goal <= 1.25)"
ratio "$work/dataset.json" BM_DatasetToJsonEnvelope BM_RapidJsonWriterDirect \
  "tree of values, then the envelope / RapidJSON"

echo "== 2. EchoString through the layer against bare TCP"
run_bench "$build_dir/bench/appserver_echo/appserver_echo_bench" \
  'BM_EchoStringThroughLayer/|BM_BareTcpRoundTrip' >"$work/echo.json"
ratio "$work/echo.json" BM_EchoStringThroughLayer/16/real_time BM_BareTcpRoundTrip/16/real_time \
  "16 bytes, layer / bare TCP (goal <= 1.5)"
ratio "$work/echo.json" BM_EchoStringThroughLayer/4096/real_time BM_BareTcpRoundTrip/4096/real_time \
  "4 KiB, layer / bare TCP (goal <= 2)"

echo "== 3. routes of the real gateway"
"$here/gateway_routes/run-routes.sh" "$build_dir" "$seconds" "$rounds" "$soak"
