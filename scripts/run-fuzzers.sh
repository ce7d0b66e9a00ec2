#!/usr/bin/env bash
# Runs every libFuzzer binary of a fuzz build for a fixed number of runs,
# starting from its seed corpus in tests/fuzz/<name>/ when there is one, under
# a memory limit. Undefined behaviour stops a fuzzer like a crash; the only
# report suppressed is third-party (scripts/sanitizers/ubsan-fuzz.supp).
#
#   run-fuzzers.sh [build-dir]     FUZZ_RUNS (default 200000), FUZZ_RSS_MB (default 1024)
set -euo pipefail
build_dir=${1:-build-fuzz}
runs=${FUZZ_RUNS:-200000}
rss_mb=${FUZZ_RSS_MB:-1024}
root=$(cd "$(dirname "$0")/.." && pwd)
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/scripts/sanitizers/ubsan-fuzz.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
# A failing input is kept here for the report.
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"
status=0
found=0
while IFS= read -r fuzzer; do
  found=$((found + 1))
  name=$(basename "$fuzzer")
  corpus="$root/tests/fuzz/$name"
  # The seeds are copied, so that what the run adds stays out of the tree.
  work=$(mktemp -d)
  args=(-runs="$runs" -max_len=65536 -timeout=10 -rss_limit_mb="$rss_mb"
    -artifact_prefix="$artifacts/$name-")
  if [[ -d "$corpus" ]]; then
    cp -r "$corpus"/. "$work"/
    echo "== $name ($runs runs, seeds from tests/fuzz/$name)"
  else
    echo "== $name ($runs runs, no seed corpus)"
  fi
  if ! "$fuzzer" "${args[@]}" "$work" >"$work.log" 2>&1; then
    tail -50 "$work.log"
    status=1
  else
    tail -2 "$work.log"
  fi
  rm -rf "$work" "$work.log"
done < <(find "$build_dir" -type f -name '*_fuzzer' -perm -u+x | sort)
if ((found == 0)); then
  echo "no fuzzers in $build_dir" >&2
  exit 1
fi
exit $status
