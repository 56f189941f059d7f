#!/usr/bin/env bash
# Directional semivariograms of Dalk and R's gstat side by side, class by
# class: gstat's data sets walker (V) and meuse (zinc) with Dalk's default
# lag parameters, the azimuths 0, 45, 90 and 135 at tolerances 22.5, 30, 45
# and 60. gstat gets Dalk's lag classes as boundaries: class k takes the
# pairs with (k - 1/2) I < d <= (k + 1/2) I below the maximum distance.
# Prints, per data set, tolerance and azimuth, how many classes agree in
# pair count and semivariance (to 1e-9), and the pair counts where not.
# Installs r-cran-gstat with apt-get when it is missing.
#
# Usage: bench/compare_directions.sh     BUILD=dir to use another build directory than build/
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALK_WITH_UI=OFF
fi
cmake --build "$build" --target dalk-batch

source bench/ensure_gstat.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tolerances="22.5 30 45 60"
azimuths="0 45 90 135"

Rscript - "$work" <<'RSCRIPT'
suppressMessages({ library(sp); library(gstat) })
work <- commandArgs(trailingOnly = TRUE)[1]
data(walker)
write.table(as.data.frame(walker)[, c("X", "Y", "V")], file.path(work, "walker.txt"),
            row.names = FALSE, quote = FALSE)
data(meuse)
write.table(meuse[, c("x", "y", "zinc")], file.path(work, "meuse.txt"),
            row.names = FALSE, quote = FALSE)
RSCRIPT

# dalk_lines NAME: "tolerance azimuth class pairs semivariance" per class with pairs.
dalk_lines() {
  local name=$1
  for tol in $tolerances; do
    "$build/tools/dalk-batch" --planar --props 2 --azimuth "${azimuths// /,}" --tolerance "$tol" \
      --quiet "$work/$name.txt" --output "$work/$name.svg" >/dev/null
    for az in $azimuths; do
      awk -v tol="$tol" -v az="$az" 'NR > 1 && $2 > 0 { printf "%s %s %d %d %s\n", tol, az, NR - 2, $2, $3 }' \
        "$work/$name-az$az.svg"
    done
  done
}

# The interval and maximum distance Dalk took: the first lag after 0 and the last.
for name in walker meuse; do
  dalk_lines "$name" >"$work/$name.dalk"
  interval=$(awk 'NR == 3 { print $1 }' "$work/$name-az0.svg")
  classes=$(($(wc -l <"$work/$name-az0.svg") - 1))
  echo "$name: interval $interval m, $classes lag classes"
  Rscript - "$work" "$name" "$interval" "$classes" "$tolerances" "$azimuths" <<'RSCRIPT'
suppressMessages({ library(sp); library(gstat) })
a <- commandArgs(trailingOnly = TRUE)
work <- a[1]; name <- a[2]; interval <- as.numeric(a[3]); classes <- as.integer(a[4])
tolerances <- as.numeric(strsplit(a[5], " ")[[1]]); azimuths <- as.numeric(strsplit(a[6], " ")[[1]])
d <- read.table(file.path(work, paste0(name, ".txt")), header = TRUE)
prop <- names(d)[3]
names(d)[1:2] <- c("X", "Y")
coordinates(d) <- ~X + Y
maxd <- (classes - 1) * interval
b <- c((0:(classes - 2) + 0.5) * interval, maxd * (1 - 2^-52))
dalk <- read.table(file.path(work, paste0(name, ".dalk")), col.names = c("tol", "az", "k", "np", "gamma"))
for (tol in tolerances) for (az in azimuths) {
  v <- variogram(as.formula(paste(prop, "~ 1")), d, boundaries = b, alpha = az, tol.hor = tol)
  g <- data.frame(k = sapply(v$dist, function(x) which(b >= x)[1] - 1), np = v$np, gamma = v$gamma)
  mine <- dalk[dalk$tol == tol & dalk$az == az, ]
  ks <- sort(union(g$k, mine$k))
  equal <- 0; differ <- character()
  for (k in ks) {
    gn <- sum(g$np[g$k == k]); dn <- sum(mine$np[mine$k == k])
    gg <- sum(g$gamma[g$k == k]); dg <- sum(mine$gamma[mine$k == k])
    if (gn == dn && abs(gg - dg) <= 1e-9 * max(1, abs(gg))) equal <- equal + 1
    else differ <- c(differ, sprintf("class %d: gstat %d, Dalk %d pairs", k, gn, dn))
  }
  cat(sprintf("  tolerance %4g azimuth %3g: %2d of %2d classes equal%s\n", tol, az, equal,
              length(ks), if (length(differ)) paste0("; ", paste(differ, collapse = ", ")) else ""))
}
RSCRIPT
done
