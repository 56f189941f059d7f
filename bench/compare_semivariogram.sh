#!/usr/bin/env bash
# Side-by-side timing of one semivariogram run on N generated planar points
# with 3 properties and Dalk's default lag parameters (10 steps of
# ceil(half-diagonal / 10) metres):
#   - the plain reference loop and Dalk's kernel (semivariogram_bench),
#   - the whole dalk-batch command (load, run, result file),
#   - R's gstat computing the same three variograms with variogram().
# Installs r-cran-gstat with apt-get when it is missing.
#
# Usage: bench/compare_semivariogram.sh [N]     N: 5000, 20000 (default) or 50000
#        BUILD=dir to use another build directory than build/
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-20000}
build=${BUILD:-build}
case "$n" in 5000 | 20000 | 50000) ;; *) echo "N must be 5000, 20000 or 50000" >&2; exit 2 ;; esac

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALK_WITH_UI=OFF
fi
cmake --build "$build" --target dalk-batch semivariogram_bench

source bench/ensure_gstat.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
points="$work/points.txt"
awk -v n="$n" 'BEGIN {
  srand(42); print "X Y A B C"
  for (i = 0; i < n; i++)
    printf "%.3f %.3f %.4f %.4f %.4f\n", rand() * 10000, rand() * 8000, rand() * 100, rand() * 100, rand() * 100
}' >"$points"

calc() { awk "BEGIN { print ($1) }"; }

seconds_of() {  # seconds_of COMMAND...: wall time of the best of three runs, seconds
  local best="" start end t
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    t=$(calc "$end - $start")
    if [ -z "$best" ] || [ "$(calc "$t < $best")" = 1 ]; then best=$t; fi
  done
  printf '%.3f' "$best"
}

echo "n = $n points, 3 properties, default lag parameters"
echo

batch=$(seconds_of "$build/tools/dalk-batch" --planar "$points")

# Real time in ms of BM_<name>/<n> from the benchmark's CSV output.
bench_ms() {
  awk -F, -v name="\"BM_$1/$n/" 'index($1, name) == 1 { print $4 }' "$work/bench.csv"
}
filter="BM_Semivariogram/$n/"
[ "$n" != 50000 ] && filter="$filter|BM_ReferenceLoop/$n/"
"$build/bench/semivariogram_bench" --benchmark_filter="$filter" --benchmark_format=csv \
  >"$work/bench.csv" 2>/dev/null
kernel=$(calc "$(bench_ms Semivariogram) / 1000")
reference=""
[ "$n" != 50000 ] && reference=$(calc "$(bench_ms ReferenceLoop) / 1000")

cat >"$work/gstat.R" <<'RSCRIPT'
suppressMessages({ library(sp); library(gstat) })
args <- commandArgs(trailingOnly = TRUE)
d <- read.table(args[1], header = TRUE)
half <- 0.5 * sqrt(diff(range(d$X))^2 + diff(range(d$Y))^2)
interval <- ceiling(half / 10)
coordinates(d) <- ~X + Y
t <- system.time(for (p in c("A", "B", "C"))
  v <- variogram(as.formula(paste(p, "~ 1")), d, width = interval, cutoff = 10 * interval))
cat(t[["elapsed"]], "\n", sep = "")
RSCRIPT
start=$(date +%s.%N)
gstat=$(Rscript "$work/gstat.R" "$points")
gstat_whole=$(calc "$(date +%s.%N) - $start")

ratio() { printf '%.1f' "$(calc "$1 / $2")"; }
printf '%-44s %9s\n' "" "seconds"
[ -n "$reference" ] && printf '%-44s %9.3f\n' "reference loop (plain loop, 1 thread)" "$reference"
printf '%-44s %9.3f\n' "Dalk kernel + result file" "$kernel"
printf '%-44s %9.3f\n' "dalk-batch, whole command" "$batch"
printf '%-44s %9.3f\n' "gstat variogram() x 3" "$gstat"
printf '%-44s %9.3f\n' "Rscript, whole (start R, read, 3 variograms)" "$gstat_whole"
echo
[ -n "$reference" ] && echo "kernel vs reference loop:      $(ratio "$reference" "$kernel") x faster"
echo "dalk-batch vs gstat variogram(): $(ratio "$gstat" "$batch") x faster"
