#!/bin/sh
# The league's web site of the real 1993 season, whole process, against the
# physical limit measured in the same run: a plain read of the league's
# files (cat) plus a plain write of the same bytes into as many files as the
# site has (tar unpacking the site), each followed by the same one flush of
# the file system that the site's rename waits for.
#
#   bench/site_bench.sh [BUILD_FOLDER] [RUNS]     (default: build, 11)
#
# Each run times the site and then the limit, a pair that shares whatever
# else the machine is doing. Prints the median of each, their ratio and the
# median of the pairs' ratios; the site should take at most the limit.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tests/season-league" "$work/league"
# One run to warm the caches and to have the site's bytes for the limit.
"$build/dugout-report" -C "$work/league" site "$work/site" >/dev/null 2>&1
tar -cf "$work/site.tar" -C "$work/site" .
files=$(find "$work/site" -type f | wc -l)
bytes=$(du -sb "$work/site" | cut -f1)
league_bytes=$(cat "$work/league"/*.sta | wc -c)

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/site.times"
: >"$work/limit.times"
: >"$work/plain.times"
: >"$work/ratios"
i=0
while [ "$i" -lt "$runs" ]; do
  rm -rf "$work/site" "$work/plain"
  sync
  start=$(now)
  "$build/dugout-report" -C "$work/league" site "$work/site" >/dev/null 2>&1
  echo $(( $(now) - start )) >>"$work/site.times"

  sync
  start=$(now)
  cat "$work/league"/*.sta >/dev/null
  mkdir "$work/plain"
  tar -xf "$work/site.tar" -C "$work/plain"
  middle=$(now)
  sync -f "$work/plain"
  end=$(now)
  echo $(( end - start )) >>"$work/limit.times"
  echo $(( middle - start )) >>"$work/plain.times"
  awk -v s="$(tail -n 1 "$work/site.times")" -v l="$(( end - start ))" 'BEGIN { printf "%.4f\n", s / l }' >>"$work/ratios"
  i=$((i + 1))
done

site=$(median <"$work/site.times")
limit=$(median <"$work/limit.times")
plain=$(median <"$work/plain.times")
pairs=$(median <"$work/ratios")
awk -v s="$site" -v l="$limit" -v p="$plain" -v f="$files" -v b="$bytes" -v lb="$league_bytes" -v r="$runs" \
    -v q="$pairs" 'BEGIN {
  printf "site of the 1993 season: %d files, %d bytes, from %d bytes of league files; medians of %d runs\n", f, b, lb, r
  printf "dugout-report site:                          %8.1f ms\n", s / 1e6
  printf "limit: cat + tar -x of the same bytes + sync: %8.1f ms   ratio %.2f\n", l / 1e6, s / l
  printf "       the same without the flush:            %8.1f ms\n", p / 1e6
  printf "median of the %d pairs\047 ratios:                           %.2f\n", r, q
}'
