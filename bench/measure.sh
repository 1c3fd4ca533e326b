#!/usr/bin/env bash
# Builds the program and its benchmarks, then measures both against their floors and writes the tables:
#   compare.md      the real program beside a lean SDL2 board (start-up, peak RSS, CPU per drag move)
#   compare-big.md  the same with twenty 4000 x 3000 pictures, beside the least work of loading them
#   pb_bench.txt    the Google Benchmark figures (paint, frame, drag on the headless backend)
# Not part of the tests: it takes minutes and wants a quiet machine.
#
#   bench/measure.sh [OUT]         OUT defaults to build/bench-results
#   RUNS=20 BIG_RUNS=3 BUILD=build PERF=../shared/perf bench/measure.sh
#
# PERF is the folder of the comparison scripts (compare.sh and its floors); it lies outside this
# repository. ONLY=normal, big or gbench runs one of the three.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
out=${1:-$build/bench-results}
perf=${PERF:-$root/../shared/perf}
only=${ONLY:-}
[ -x "$perf/compare.sh" ] || { echo "no comparison scripts in $perf (set PERF)" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target picture-board pb_bench
mkdir -p "$out"

heading() {  # file, title
  {
    echo "# $2"
    echo
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
  } >"$1"
}

if [ -z "$only" ] || [ "$only" = normal ]; then
  heading "$out/compare.md" "Twenty 236 x 196 pictures, $(("${RUNS:-10}")) rounds"
  RUNS=${RUNS:-10} "$perf/compare.sh" "$build/picture-board" 2>"$out/compare.log" >>"$out/compare.md"
  cat "$out/compare.md"
fi
if [ -z "$only" ] || [ "$only" = big ]; then
  heading "$out/compare-big.md" "Twenty 4000 x 3000 pictures, $(("${BIG_RUNS:-3}")) rounds"
  RUNS=${BIG_RUNS:-3} "$perf/compare.sh" --big "$build/picture-board" 2>"$out/compare-big.log" >>"$out/compare-big.md"
  cat "$out/compare-big.md"
fi
if [ -z "$only" ] || [ "$only" = gbench ]; then
  heading "$out/pb_bench.txt" "Google Benchmark, medians of 5"
  "$build/bench/pb_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 |
    tee -a "$out/pb_bench.txt"
fi
echo "tables in $out"
