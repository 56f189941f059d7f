#!/usr/bin/env bash
# The scaling table: whole dalk-batch runs on the files of
# bench/make_scaling_files.sh, each on the processors of a taskset list, the
# median of RUNS runs by wall time, with its user and system time
# (/usr/bin/time). With several programs, each case and list runs them in
# turn, so that they meet the same load on a shared machine.
#
# Usage: bench/scaling_table.sh [CASE...]
#   CASE: default100k short1M directions20k map20k cv20k (default: all)
#   BATCH="a/dalk-batch b/dalk-batch" the programs (default build/tools/dalk-batch)
#   CPUS="0 0-1 0-3 0-7 0-14" the taskset lists (default: 1, 2, 4, 8 and all)
#   RUNS=3, DIR=/tmp/dalk-scaling
set -euo pipefail
cd "$(dirname "$0")/.."
batches=${BATCH:-build/tools/dalk-batch}
runs=${RUNS:-3}
last=$(($(nproc) - 1))
cpus=${CPUS:-"0 0-1 0-3 0-7 0-$last"}
dir=$(bench/make_scaling_files.sh "${DIR:-/tmp/dalk-scaling}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

args_of() {
  case "$1" in
    default100k) echo "$dir/points_100000.txt" ;;
    short1M) echo "--interval 48 --max 480 $dir/points_1000000.txt" ;;
    directions20k) echo "--azimuth 0,45,90,135 $dir/points_20000.txt" ;;
    map20k) echo "--map $dir/points_20000.txt" ;;
    cv20k) echo "--fit sph --cv --cv-neighbours 32 $dir/points_20000.txt" ;;
    *) echo "unknown case $1" >&2; exit 2 ;;
  esac
}

cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=(default100k short1M directions20k map20k cv20k)
printf '%-14s %-12s %-40s %8s %8s %8s %6s %6s\n' case cpus program wall_s user_s sys_s cpu% load
for c in "${cases[@]}"; do
  for list in $cpus; do
    for batch in $batches; do
      times=()
      for ((r = 0; r < runs; ++r)); do
        # shellcheck disable=SC2046
        /usr/bin/time -f '%e %U %S %P' -o "$out/time" taskset -c "$list" \
          "$batch" --planar --quiet --output "$out/result.svg" $(args_of "$c") >/dev/null
        times+=("$(cat "$out/time")")
      done
      # The run of the median wall time.
      median=$(printf '%s\n' "${times[@]}" | sort -n -k1,1 | sed -n "$(((runs + 1) / 2))p")
      read -r wall user sys cpu <<<"$median"
      load=$(cut -d' ' -f1 /proc/loadavg)
      printf '%-14s %-12s %-40s %8s %8s %8s %6s %6s\n' "$c" "$list" "$batch" "$wall" "$user" "$sys" \
        "$cpu" "$load"
    done
  done
done
