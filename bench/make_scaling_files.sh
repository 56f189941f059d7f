#!/usr/bin/env bash
# Writes the point files of the scaling cases into DIR (default
# /tmp/dalk-scaling): planar points uniform over 8,000 m x 5,000 m with three
# properties, as bench/longrun_bench generates them, in the sizes the
# scaling table takes (20,000, 100,000 and 1,000,000 points; 10,000,000 with
# --large). Files already there are kept.
#
# Usage: bench/make_scaling_files.sh [--large] [DIR]
set -euo pipefail
sizes=(20000 100000 1000000)
if [ "${1:-}" = --large ]; then
  sizes+=(10000000)
  shift
fi
dir=${1:-/tmp/dalk-scaling}
mkdir -p "$dir"
for n in "${sizes[@]}"; do
  file="$dir/points_$n.txt"
  [ -s "$file" ] && continue
  awk -v n="$n" 'BEGIN {
    srand(n); print "X Y Zn Pb pH"
    for (i = 0; i < n; i++)
      printf "%.3f %.3f %.3f %.3f %.3f\n", rand() * 8000, rand() * 5000, rand() * 100, rand() * 100, rand() * 100
  }' >"$file.part"
  mv "$file.part" "$file"
done
echo "$dir"
