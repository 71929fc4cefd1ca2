#!/usr/bin/env bash
# The benchmark (docs/benchmark.md): builds what it needs, then merges
# each set of the attachment corpus with our engine (native, and its Windows
# DLLs under Wine) and with zip, 7z, bsdtar and a plain copy, and draws the
# chart.
#   bench/run.sh [--rounds N] [--cores LIST] [--memory MIB] [--files COUNT] [--out DIR]
# --cores runs everything, the peers and Wine's server included, on those
# processors only (taskset -c LIST: 0,1 gives the 2-core picture); the
# results are then named after the number of cores. --memory adds the peak
# memory of the engine on one file of about that many MiB. --files sets the
# number of small files in one folder that the engine merges natively and
# through the DLLs (default 70000; 0 leaves that set out). The corpus is
# ../shared/corpus, or the folder PRAVEL_CORPUS names.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
corpus=${PRAVEL_CORPUS:-$root/../shared/corpus}
rounds=7
cores=""
memory=0
files=70000
out="$root/bench/results"
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --memory) memory=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: bench/run.sh [--rounds N] [--cores LIST] [--memory MIB] [--files COUNT] [--out DIR]" >&2; exit 2 ;;
  esac
done
if [ ! -d "$corpus/small" ] || [ ! -d "$corpus/large" ] || [ ! -d "$corpus/many" ]; then
  echo "bench: no attachment corpus at $corpus (small, large, many); set PRAVEL_CORPUS to one. Nothing measured." >&2
  exit 1
fi
corpus=$(cd "$corpus" && pwd)

"$root/scripts/setup.sh" bench i686 x86_64

pin=()
name=results
label="$(nproc) cores"
if [ -n "$cores" ]; then
  pin=(taskset -c "$cores")
  count=$(taskset -c "$cores" nproc)
  name="results-${count}cores"
  label="$count cores (taskset -c $cores)"
fi

# Wine's server stays up between the runs, so that each DLL run starts in a
# prefix that is already up and no start-up work of Wine's competes with it.
prefixes=()
for b in i686 x86_64; do
  "$root/cmake/wine-run" "$root/build/$b" cmd /c exit >/dev/null 2>&1 || true
  prefixes+=("$root/build/$b/wineprefix")
done
stop_servers() { for p in "${prefixes[@]}"; do WINEPREFIX=$p wineserver -k 2>/dev/null || true; done; }
trap stop_servers EXIT
stop_servers
for p in "${prefixes[@]}"; do WINEPREFIX=$p "${pin[@]}" wineserver -p; done

echo "bench: $label, $rounds rounds; this takes a few minutes"
"${pin[@]}" "$root/build/bench/bench/ostrel-bench" --corpus "$corpus" \
  --engine "$root/build/bench/engine/tools/ostrel-merge" --rounds "$rounds" \
  --work "$(mktemp -d /tmp/ostrel-bench.XXXXXX)" --out "$out" --name "$name" --label "$label" \
  --wine-run "$root/cmake/wine-run" --windows "i686=$root/build/i686" --windows "x86_64=$root/build/x86_64" \
  --send --memory "$memory" --files "$files"
gnuplot -e "csv='$out/$name.csv'; png='$out/$name.png'; heading='Merging the attachment corpus: time and size against zip -6, $label, $(date +%F)'" \
  "$root/bench/chart.gp"
echo "bench: $out/$name.md, $name.csv, $name-send.csv, $name.png"
