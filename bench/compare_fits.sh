#!/usr/bin/env bash
# Dalk's variogram fits against R's gstat (fit.variogram) on the same lag
# classes: for meuse (zinc, log zinc), jura (Cd, Ni), walker (V, and U,
# which is missing at 195 of 470 points), coalash and three simulated fields
# (two spherical structures, a Matern of kappa 1.5, an exponential), each
# kind of fit is made by dalk-batch --fit and by gstat from the classes of
# Dalk's result file (bench/compare_fits.R says how gstat is started and
# what is done where it gives a negative sill or range). Prints a table:
# series, kind, Dalk's WSSE, gstat's, their ratio and what gstat said.
# dalk-batch fits the run's own classes, gstat those of the result file,
# rounded to eight decimals: a difference far below the ratio's six digits.
# Installs r-cran-gstat with apt-get when it is missing.
#
# Usage: bench/compare_fits.sh [--fixture PATH]
#        --fixture: also write the classes and gstat's WSSEs in the form of
#        analysis/fit/testdata/gstat_fits.tsv, which the fit tests read
#        BUILD=dir to use another build directory than build/
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
fixture=""
if [ "${1:-}" = "--fixture" ]; then fixture=$2; fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALK_WITH_UI=OFF
fi
cmake --build "$build" --target dalk-batch >/dev/null

source bench/ensure_gstat.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
Rscript bench/compare_fits.R points "$work"

kinds="sph exp gau mat mat:1.5 ste pow hol sph+sph exp+sph"
# name  point file  lag options  property column  property name
series=(
  "meuse-zinc meuse.txt --interval=100,--max=1500 2 zinc"
  "meuse-logzinc meuse.txt --interval=100,--max=1500 3 logzinc"
  "jura-Cd jura.txt --interval=150,--max=2250 2 Cd"
  "jura-Ni jura.txt --interval=150,--max=2250 3 Ni"
  "walker-V walker.txt --interval=10,--max=130 2 V"
  "walker-U walker.txt --interval=10,--max=130 3 U"
  "coalash coalash.txt --interval=1,--max=10 2 coalash"
  "sim-nested simulated.txt --interval=4,--max=60 2 nested"
  "sim-matern simulated.txt --interval=4,--max=60 3 matern"
  "sim-exponential simulated.txt --interval=4,--max=60 4 exponential"
)

# Dalk: one run per series and kind; the fit table's line of the property.
: >"$work/dalk.tsv"
gstat_series=()
for s in "${series[@]}"; do
  read -r name file lags column property <<<"$s"
  IFS=, read -r -a lag_options <<<"$lags"
  for kind in $kinds; do
    "$build/tools/dalk-batch" --planar --quiet "${lag_options[@]}" --props "$column" \
      --fit "$kind" --output "$work/$name.svg" "$work/$file" |
      awk -F'\t' -v name="$name" -v kind="$kind" -v p="$property" \
        '$1 == p { print name "\t" kind "\t" $7 "\t" $8 }' >>"$work/dalk.tsv"
  done
  gstat_series+=("$name=$name.svg:$property")
done

Rscript bench/compare_fits.R fit "$work" "${kinds// /,}" "${gstat_series[@]}" >"$work/gstat.tsv"

echo "WSSE of each fit (weights N / h^2) on the same classes; ratio Dalk / gstat"
echo
awk -F'\t' '
  NR == FNR { dalk[$1 "\t" $2] = $3; next }
  {
    key = $1 "\t" $2; ratio = ($3 == "Inf" || $3 == 0) ? "-" : sprintf("%.6f", dalk[key] / $3)
    printf "%-16s %-8s %16s %16s %9s  %s\n", $1, $2, dalk[key], sprintf("%.9g", $3), ratio, $4
    if (ratio != "-" && ratio + 0 > 1 + 1e-8) worse++
  }
  END { printf "\n%d fits where Dalk'"'"'s WSSE exceeds gstat'"'"'s\n", worse }
' "$work/dalk.tsv" "$work/gstat.tsv" | {
  printf "%-16s %-8s %16s %16s %9s  %s\n" Series Kind Dalk gstat Ratio "gstat says"
  cat
}

if [ -n "$fixture" ]; then
  {
    echo "# Lag classes of the data sets of bench/compare_fits.sh (lag, pairs,"
    echo "# semivariance as Dalk's result file writes them) and the WSSE of gstat's"
    echo "# fit.variogram of each kind on them, made by that script."
    for s in "${series[@]}"; do
      read -r name file lags column property <<<"$s"
      echo "series	$name"
      awk -F'\t' -v p="$property" '
        NR == 1 { for (c = 1; c <= NF; ++c) { if ($c == p) g = c; if ($c == "N_" p) n = c } next }
        $1 > 0 && (n ? $n : $2) > 0 { print "class\t" $1 + 0 "\t" (n ? $n : $2) "\t" $g }
      ' "$work/$name.svg"
      awk -F'\t' -v name="$name" '$1 == name { print "gstat\t" $2 "\t" $3 "\t" $4 "\t" $5 }' "$work/gstat.tsv"
    done
  } >"$fixture"
  echo "Wrote $fixture"
fi
