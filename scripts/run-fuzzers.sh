#!/usr/bin/env bash
# Runs every libFuzzer binary of a fuzz build (make fuzz: the sanitizer folder) for a fixed number of runs,
# starting from its seed corpus in tests/fuzz/<name>/ when there is one, under
# a memory limit. Undefined behaviour stops a fuzzer like a crash; the only
# report suppressed is third-party (scripts/sanitizers/ubsan-fuzz.supp).
# JOBS fuzzers run at a time (each is single-threaded); their reports are
# printed in name order. A failing input is kept in <build-dir>/fuzz-artifacts/.
#
#   run-fuzzers.sh [build-dir]   FUZZ_RUNS (default 200000), FUZZ_RSS_MB (default 1024), JOBS
set -euo pipefail
build_dir=$(cd "${1:-build-asan}" && pwd)
runs=${FUZZ_RUNS:-200000}
# A fixed seed, so that a run is the same run every time (FUZZ_SEED=0: a new one).
seed=${FUZZ_SEED:-1}
rss_mb=${FUZZ_RSS_MB:-1024}
jobs=${JOBS:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/scripts/sanitizers/ubsan-fuzz.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# run_one <fuzzer>: writes <logs>/<name>.log and <logs>/<name>.status.
run_one() {
  local fuzzer=$1 name corpus work status=0
  name=$(basename "$fuzzer")
  corpus="$root/tests/fuzz/$name"
  # The seeds are copied, so that what the run adds stays out of the tree.
  work=$(mktemp -d)
  {
    if [[ -d "$corpus" ]]; then
      cp -r "$corpus"/. "$work"/
      echo "== $name ($runs runs, seeds from tests/fuzz/$name)"
    else
      echo "== $name ($runs runs, no seed corpus)"
    fi
  } >"$logs/$name.head"
  "$fuzzer" -runs="$runs" -seed="$seed" -max_len=65536 -timeout=10 -rss_limit_mb="$rss_mb" \
    -artifact_prefix="$artifacts/$name-" "$work" >"$logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$logs/$name.status"
  rm -rf "$work"
}

mapfile -t fuzzers < <(find "$build_dir" -type f -name '*_fuzzer' -perm -u+x | sort)
if ((${#fuzzers[@]} == 0)); then
  echo "no fuzzers in $build_dir" >&2
  exit 1
fi
running=0
for fuzzer in "${fuzzers[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$fuzzer" &
  running=$((running + 1))
done
wait || true

status=0
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  cat "$logs/$name.head"
  if [[ $(cat "$logs/$name.status" 2>/dev/null || echo 1) != 0 ]]; then
    tail -50 "$logs/$name.log"
    status=1
  else
    tail -2 "$logs/$name.log"
  fi
done
exit $status
