#!/usr/bin/env bash
# Runs the archive code's fuzz targets longer than the test command does:
#   scripts/fuzz.sh                  every target, 600 seconds each, one after another
#   scripts/fuzz.sh coders 3600      one target for an hour
#   scripts/fuzz.sh all 60           every target, a minute each
# PRAVEL_FUZZ_JOBS (default: half the processors) fuzzing processes run at
# once for each target (libFuzzer's fork mode). Each starts from its seeds,
# the regression inputs and what earlier runs found (build/fuzz/corpus/).
# An input that fails is written to build/fuzz/findings/TARGET/; keep it in
# tests/fuzz/regressions/TARGET/ once it is fixed, so every test run tries it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
targets=(coders parallel comma_text writers names whole_path)

if [ $# -gt 0 ] && [ "$1" != all ]; then
  if [[ ! " ${targets[*]} " =~ " $1 " ]]; then
    echo "fuzz: unknown target '$1' (${targets[*]})" >&2
    exit 2
  fi
  targets=("$1")
fi
seconds=${2:-600}
jobs=${PRAVEL_FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}

"$root/scripts/setup.sh" fuzz
build="$root/build/fuzz"
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" findings="$build/findings/$t" log="$build/logs/$t.log"
  mkdir -p "$corpus" "$findings" "$build/logs"
  echo "fuzz: $t for $seconds s on $jobs processes (log: $log)"
  if ! (cd "$build" && "$build/tests/fuzz/fuzz_$t" -fork="$jobs" -max_total_time="$seconds" -timeout=60 \
         -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1 \
         "$corpus" "$root/tests/fuzz/seeds/$t" "$root/tests/fuzz/regressions/$t") >"$log" 2>&1; then
    echo "fuzz: $t found a failing input in $findings/" >&2
    status=1
  fi
  # The last progress line: executions, coverage, corpus.
  grep -E '^#[0-9]+' "$log" | tail -n 1 || true
done
exit $status
