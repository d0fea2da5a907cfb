#!/usr/bin/env bash
# Times every bitmap filter of bench_filters and, beside those that have an equal operation there, the same
# operation in libvips and ImageMagick, each on one thread on one 4000 x 3000 picture, and prints the median
# milliseconds of CPU time and the ratio ours / peer. The peers are timed inside one process of their own
# (tools/peer-filters.cpp, built here with the -dev packages of both: apt-get install libvips-dev
# libmagick++-dev), so that starting a program and reading or writing files are no part of their figures.
# Neither peer is needed to build or test the tree; without them their columns show -.
# Usage: tools/compare-filters.sh [build dir] [repeats]
set -euo pipefail

build_dir=${1:-build}
repeats=${2:-5}
bench="$build_dir/bench/bench_filters"
if [ ! -x "$bench" ]; then
  echo "no $bench: build the benchmarks first" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --save-picture "$work/picture.png"

# The peers, when their -dev packages are there; a failure to build is shown, not hidden.
peers="$work/peers.tsv"
: >"$peers"
if pkg-config --exists vips Magick++ 2>/dev/null; then
  # shellcheck disable=SC2046
  if c++ -std=c++17 -O2 -o "$work/peer-filters" "$(dirname "$0")/peer-filters.cpp" \
    $(pkg-config --cflags --libs vips Magick++); then
    MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1 \
      "$work/peer-filters" "$work/picture.png" "$repeats" >"$peers"
  else
    echo "tools/peer-filters.cpp does not build: the peers are left out" >&2
  fi
else
  echo "(libvips and ImageMagick are compared when their -dev packages are installed:" \
    "apt-get install libvips-dev libmagick++-dev)" >&2
fi

ours="$work/ours.txt"
"$bench" "$work/picture.png" "$repeats" >"$ours"

head -n 1 "$ours"
echo "milliseconds of CPU time (median of $repeats runs), one thread each; peers timed in-process"
# Our lines end in CPU and wall-clock milliseconds; a peer's line names the start of our filter's name.
awk -F '\t' -v peers="$peers" '
  BEGIN {
    while ((getline line < peers) > 0) {
      split(line, f, "\t")
      n++
      name[n] = f[1]; vips[n] = f[2]; im[n] = f[3]
    }
    printf "%-44s %9s %9s %9s %10s %10s\n", "filter", "ours", "libvips", "IM", "ours/vips", "ours/IM"
  }
  function ratio(a, b) { return (b == "-" || b + 0 <= 0) ? "-" : sprintf("%.2f", a / b) }
  NR == 1 { next }
  {
    fields = split($0, w, " ")
    if (fields < 3) next
    ms = w[fields - 1]
    label = w[1]
    for (i = 2; i <= fields - 2; i++) label = label " " w[i]
    v = "-"; m = "-"
    for (i = 1; i <= n; i++)
      if (index(label " ", name[i]) == 1) { v = vips[i]; m = im[i]; break }
    if (v + 0 < 0) v = "-"
    if (m + 0 < 0) m = "-"
    printf "%-44s %9s %9s %9s %10s %10s\n", label, ms, v, m, ratio(ms, v), ratio(ms, m)
  }
' "$ours"
