#!/usr/bin/env bash
# Side-by-side kriging by Dalk (dalk-batch --krige, the whole command: the
# points read, their semivariogram, the kriging and its files) and R's gstat
# krige() on the same generated points, model and grid: the seconds of each
# (gstat's of the krige() call alone), and the largest differences
# of their predictions and variances (Dalk's file has ten significant
# digits, so differences of 5e-10 are its rounding).
#   speed      10,000 points onto 500 x 500 cells with the 30 nearest: Dalk on
#              all processors of the process and on one (taskset -c 0),
#              gstat on one (R is single-threaded)
#   global     5,000 points with all points as neighbourhood onto 100 x 100
#              cells (gstat takes minutes), and Dalk alone onto 10^5 cells
#   kinds      simple, universal, block, anisotropic, radius with a minimum
#              and per quadrant, on 1,000 points: the differences only
# Installs r-cran-gstat with apt-get when it is missing.
#
# Usage: bench/compare_kriging.sh [speed|global|kinds|all]   (default: all)
#        BUILD=dir to use another build directory than build/
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
build=${BUILD:-build}
case "$what" in speed | global | kinds | all) ;; *) echo "usage: $0 [speed|global|kinds|all]" >&2; exit 2 ;; esac

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALK_WITH_UI=OFF
fi
cmake --build "$build" --target dalk-batch

source bench/ensure_gstat.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
batch=$(realpath "$build/tools/dalk-batch")

points() {  # points N FILE: N points over 10 km x 8 km, a smooth value with noise
  awk -v n="$1" 'BEGIN {
    srand(7); print "X Y A"
    for (i = 0; i < n; i++) {
      x = rand() * 10000; y = rand() * 8000
      printf "%.3f %.3f %.5f\n", x, y, sin(x / 900) + cos(y / 700) + rand() * 0.5
    }
  }' >"$2"
}

# gstat NAME POINTS NX NY KRIGE-ARGUMENTS FORMULA VGM: krige() onto the grid
# of NX x NY cells over 10 km x 8 km, rows from the top; writes
# $work/NAME-gstat.tsv and prints its seconds.
gstat() {
  cat >"$work/$1.R" <<RSCRIPT
suppressMessages({ library(sp); library(gstat) })
d <- read.table("$2", header = TRUE); coordinates(d) <- ~X + Y
g <- expand.grid(X = 10000 * (0:($3 - 1) + 0.5) / $3, Y = 8000 * (($4 - 1):0 + 0.5) / $4)
coordinates(g) <- ~X + Y
t <- system.time(k <- krige($6, d, g, $7$5, debug.level = 0))
write.table(data.frame(coordinates(k), k\$var1.pred, k\$var1.var), "$work/$1-gstat.tsv",
            sep = "\t", row.names = FALSE, col.names = FALSE)
cat(t[["elapsed"]], "\n", sep = "")
RSCRIPT
  ${PIN:-} Rscript "$work/$1.R"
}

# dalk NAME POINTS NX NY OPTIONS...: the same through dalk-batch; writes
# $work/NAME-krige.tsv and prints the seconds of the whole command. PIN="taskset
# -c 0" before either runs it on one processor.
dalk() {
  local name=$1 file=$2 nx=$3 ny=$4
  shift 4
  cp "$file" "$work/$name.txt"
  local start end
  start=$(date +%s.%N)
  ${PIN:-} "$batch" --quiet --planar --krige --grid "$(awk -v n="$nx" 'BEGIN { print 10000 / n }')","$(
    awk -v n="$ny" 'BEGIN { print 8000 / n }')" --extent 0,0,10000,8000 "$@" "$work/$name.txt" \
    2>"$work/$name.err" >/dev/null || { cat "$work/$name.err" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# differences NAME: the largest absolute difference of the predictions and
# the largest relative one of the variances, target by target.
differences() {
  Rscript -e "
    a <- read.table('$work/$1-krige.tsv', header = TRUE, na.strings = 'NA')
    b <- read.table('$work/$1-gstat.tsv', header = FALSE)
    stopifnot(nrow(a) == nrow(b), max(abs(a[[1]] - b[[1]]) + abs(a[[2]] - b[[2]])) < 1e-6)
    both <- !is.na(a[[3]]) & !is.na(b[[3]])
    cat(sprintf('%-10s targets %7d, NA alike %s, prediction %.1e, variance (relative) %.1e\n',
      '$1', nrow(a), all(is.na(a[[3]]) == is.na(b[[3]])), max(abs(a[[3]] - b[[3]])[both]),
      max(abs(a[[4]] - b[[4]])[both] / abs(b[[4]])[both])))"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
model='vgm(0.8, "Exp", 800, 0.05)'
string='0.05 Nug + 0.8 Exp(800)'
echo "Machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$what" = speed ] || [ "$what" = all ]; then
  points 10000 "$work/p10k.txt"
  echo
  echo "10,000 points onto 500 x 500 cells, the 30 nearest ($string)"
  all=$(dalk speed "$work/p10k.txt" 500 500 --model "$string" --neighbours 30)
  one=$(PIN="taskset -c 0" dalk one "$work/p10k.txt" 500 500 --model "$string" --neighbours 30)
  g=$(PIN="taskset -c 0" gstat speed "$work/p10k.txt" 500 500 ', nmax = 30' 'A ~ 1' "$model")
  printf '  %-36s %8.3f s\n' "Dalk, $(nproc) processors" "$all" "Dalk, 1 processor" "$one" \
    "gstat krige(), 1 processor" "$g"
  echo "  Dalk is $(ratio "$g" "$all") x faster than gstat, $(ratio "$g" "$one") x on one processor"
  differences speed
fi

if [ "$what" = global ] || [ "$what" = all ]; then
  points 5000 "$work/p5k.txt"
  echo
  echo "5,000 points, all points as neighbourhood ($string)"
  d=$(dalk global "$work/p5k.txt" 100 100 --model "$string" --neighbours 5000)
  big=$(dalk global-big "$work/p5k.txt" 400 250 --model "$string" --neighbours 5000)
  g=$(gstat global "$work/p5k.txt" 100 100 '' 'A ~ 1' "$model")
  printf '  %-36s %8.3f s\n' "Dalk, 10^4 cells" "$d" "Dalk, 10^5 cells" "$big" \
    "gstat krige(), 10^4 cells" "$g"
  echo "  Dalk is $(ratio "$g" "$d") x faster than gstat on 10^4 cells"
  differences global
fi

if [ "$what" = kinds ] || [ "$what" = all ]; then
  points 1000 "$work/p1k.txt"
  echo
  echo "1,000 points onto 100 x 80 cells: the largest differences"
  cases=(
    "simple|--model|$string|--mean|0.5||, beta = 0.5, nmax = 30|A ~ 1|$model"
    "universal|--model|$string|--trend|xy||, nmax = 30|A ~ X + Y|$model"
    "block|--model|$string|--block|150,120||, nmax = 30, block = c(150, 120)|A ~ 1|$model"
    "aniso|--model|0.05 Nug + 0.8 Exp(1500, 30, 0.4)|||, nmax = 40|A ~ 1|vgm(0.8, \"Exp\", 1500, 0.05, anis = c(30, 0.4))"
    "radius|--model|$string|--search-radius|600|--min-neighbours|5||, maxdist = 600, nmin = 5|A ~ 1|$model"
    "quadrant|--model|$string|--search-radius|900|--per-quadrant|4||, maxdist = 900, omax = 4|A ~ 1|$model"
  )
  for c in "${cases[@]}"; do
    IFS='|' read -r -a f <<<"$c"
    name=${f[0]}
    n=${#f[@]}
    options=()
    for ((k = 1; k < n - 3; k++)); do [ -n "${f[$k]}" ] && options+=("${f[$k]}"); done
    [ "$name" = simple ] || [ "$name" = universal ] || [ "$name" = block ] && options+=(--neighbours 30)
    [ "$name" = aniso ] && options+=(--neighbours 40)
    dalk "$name" "$work/p1k.txt" 100 80 "${options[@]}" >/dev/null
    gstat "$name" "$work/p1k.txt" 100 80 "${f[$((n - 3))]}" "${f[$((n - 2))]}" "${f[$((n - 1))]}" >/dev/null
    differences "$name"
  done
fi
