#!/usr/bin/env bash
# Runs every libFuzzer binary of a fuzz build for a fixed number of runs,
# starting from its seed corpus in tests/fuzz/<name>/ when there is one.
set -euo pipefail
build_dir=${1:-build-fuzz}
runs=${FUZZ_RUNS:-200000}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
while IFS= read -r fuzzer; do
  name=$(basename "$fuzzer")
  corpus="$root/tests/fuzz/$name"
  work=$(mktemp -d)
  args=(-runs="$runs" -max_len=65536 -timeout=10 -rss_limit_mb=2048)
  echo "== $name ($runs runs)"
  if [[ -d "$corpus" ]]; then
    cp -r "$corpus"/. "$work"/
  fi
  if ! "$fuzzer" "${args[@]}" "$work" >"$work.log" 2>&1; then
    tail -50 "$work.log"
    status=1
  else
    tail -2 "$work.log"
  fi
  rm -rf "$work" "$work.log"
done < <(find "$build_dir" -type f -name '*_fuzzer' -perm -u+x | sort)
exit $status
