#!/usr/bin/env bash
# Times every bitmap filter of bench_filters and, beside those that have an equal operation there, the same
# operation in libvips and ImageMagick, each on one thread on one 4000 x 3000 picture, and prints the median
# milliseconds of CPU time and the ratio ours / peer. The peers are timed inside one process of their own
# (tools/peer-filters.cpp, built here with the -dev packages of both: apt-get install libvips-dev
# libmagick++-dev), so that starting a program and reading or writing files are no part of their figures.
# Neither peer is needed to build or test the tree; without them their columns show -. OpenCV (apt-get install
# libopencv-imgproc-dev) is a third peer where its headers are there, one thread, on the same 4-channel pixels.
#
# Every side gets the memory of its result the same way, and both ways are shown, each in a table of its own:
# "kept", the memory of the last result reused (ours as the program reuses a freed picture's, the peers writing
# into the result of the repeat before), and "fresh", every result on new memory (ours and libvips' and OpenCV's
# mapped on huge pages and made present in one step; ImageMagick's and the peers' own large blocks on the C
# library's huge pages). The table of fresh results holds the filters that have a peer.
#
# A machine that speeds up or slows down while the script runs must weigh on both sides alike, so a filter
# that has a peer is timed in rounds: in each round ours and libvips' run one right after the other, the one
# that goes first changing from round to round (OpenCV's run follows theirs). The table shows the medians over the rounds and, as the
# ratio, the median of the rounds' own ratios. ImageMagick, many times slower than either, runs in the first
# round only; the filters without a peer are timed once, after the rounds.
#
# A peer counts only where it computes what our filter computes (tools/peer-filters.cpp says how each is set up):
# the result of our filter is written once and each peer's pixels are checked against it; the last columns say
# "same" or what share of the pixels differ, and a ratio to a peer that computes something else is shown as -.
# "ours/best" is the ratio to the fastest peer whose pixels are the same as ours.
# Usage: tools/compare-filters.sh [build dir] [repeats] [rounds]
set -euo pipefail

build_dir=${1:-build}
repeats=${2:-5}
rounds=${3:-3}
bench="$build_dir/bench/bench_filters"
if [ ! -x "$bench" ]; then
  echo "no $bench: build the benchmarks first" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
picture="$work/picture.png"
"$bench" --save-picture "$picture"

# The peers, when their -dev packages are there; a failure to build is shown, not hidden.
peers=()
opencv=()
if [ -f /usr/include/opencv4/opencv2/imgproc.hpp ]; then
  opencv=(-DFWK_PEER_OPENCV -I/usr/include/opencv4 -lopencv_imgproc -lopencv_core)
else
  echo "(OpenCV is compared when its -dev package is installed: apt-get install libopencv-imgproc-dev)" >&2
fi
if pkg-config --exists vips Magick++ 2>/dev/null; then
  # shellcheck disable=SC2046
  if c++ -std=c++17 -O2 -o "$work/peer-filters" "$(dirname "$0")/peer-filters.cpp" \
    $(pkg-config --cflags --libs vips Magick++) "${opencv[@]}"; then
    mapfile -t peers < <("$work/peer-filters" --list)
  else
    echo "tools/peer-filters.cpp does not build: the peers are left out" >&2
  fi
else
  echo "(libvips and ImageMagick are compared when their -dev packages are installed:" \
    "apt-get install libvips-dev libmagick++-dev)" >&2
fi

# The milliseconds of one filter with its results kept or fresh: our line ends in CPU and wall-clock time; a peer's
# line is name, libvips, IM, their pixels, OpenCV and its pixels.
ours_ms() {
  local fresh=()
  if [ "$1" = fresh ]; then fresh=(--fresh-result); fi
  "$bench" "${fresh[@]}" "$picture" "$repeats" "$2" | awk 'NR > 1 { print $(NF - 1); exit }'
}
peer_ms() {
  local tunables=${GLIBC_TUNABLES:-}
  if [ "$1" = fresh ]; then tunables=glibc.malloc.hugetlb=1; fi
  GLIBC_TUNABLES=$tunables MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1 \
    "$work/peer-filters" "--$1" "$picture" "$repeats" "$2" "$3" | cut -f "$4"
}
# Our filter's result, and each peer's pixels against it: name, libvips, ImageMagick, OpenCV.
peer_pixels() {
  local ours="$work/ours-$2.png"
  "$bench" --save-result "$picture" "$1" "$ours"
  MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1 \
    "$work/peer-filters" --kept "$picture" 1 "$1" "" "$ours" | cut -f 1,4,5,7
}

# One line per way, filter and round: way, name, ours, libvips, OpenCV; then one per way and filter: way, name,
# ImageMagick.
pairs="$work/pairs.tsv"
magick="$work/magick.tsv"
: >"$pairs"
: >"$magick"
for ((round = 1; round <= rounds; round++)); do
  for name in "${peers[@]}"; do
    for way in kept fresh; do
      if ((round % 2)); then
        ours=$(ours_ms "$way" "$name")
        vips=$(peer_ms "$way" "$name" vips 2)
        cv=$(peer_ms "$way" "$name" opencv 6)
      else
        vips=$(peer_ms "$way" "$name" vips 2)
        cv=$(peer_ms "$way" "$name" opencv 6)
        ours=$(ours_ms "$way" "$name")
      fi
      printf '%s\t%s\t%s\t%s\t%s\n' "$way" "$name" "$ours" "$vips" "${cv:--1}" >>"$pairs"
      if ((round == 1)); then
        printf '%s\t%s\t%s\n' "$way" "$name" "$(peer_ms "$way" "$name" magick 3)" >>"$magick"
      fi
    done
  done
done

pixels="$work/pixels.tsv"
: >"$pixels"
index=0
for name in "${peers[@]}"; do
  peer_pixels "$name" "$index" >>"$pixels"
  index=$((index + 1))
done

all="$work/ours.txt"
"$bench" "$picture" "$repeats" >"$all"

head -n 1 "$all"
echo "milliseconds of CPU time, one thread each, peers timed in-process; with a peer: medians of $rounds" \
  "alternating rounds (ImageMagick: the first round)"
for way in kept fresh; do
  echo
  if [ "$way" = kept ]; then
    echo "kept: every result in the memory of the last one (ours as the program reuses it), every filter"
  else
    echo "fresh: every result on new memory, mapped on huge pages and made present in one step, the filters with a" \
      "peer"
  fi
  awk -F '\t' -v way="$way" -v pairs="$pairs" -v magick="$magick" -v pixels="$pixels" '
  function median(list,    v, n, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  # A ratio only to a peer that gives our pixels.
  function ratio(a, b, same) { return (b == "-" || b + 0 <= 0 || same != "same") ? "-" : sprintf("%.3g", a / b) }
  BEGIN {
    while ((getline line < pairs) > 0) {
      if (split(line, f, "\t") < 5 || f[1] != way) continue
      for (i = 1; i <= 4; i++) f[i] = f[i + 1]
      if (!(f[1] in ours)) { n++; name[n] = f[1] }
      ours[f[1]] = ours[f[1]] " " f[2]
      if (f[3] + 0 > 0) {
        vips[f[1]] = vips[f[1]] " " f[3]
        vipsRatios[f[1]] = vipsRatios[f[1]] " " f[2] / f[3]
      }
      if (f[4] + 0 > 0) {
        cv[f[1]] = cv[f[1]] " " f[4]
        cvRatios[f[1]] = cvRatios[f[1]] " " f[2] / f[4]
      }
    }
    while ((getline line < magick) > 0) {
      split(line, f, "\t")
      if (f[1] == way) im[f[2]] = f[3]
    }
    while ((getline line < pixels) > 0) {
      split(line, f, "\t")
      vipsPixels[f[1]] = f[2]
      imPixels[f[1]] = f[3]
      cvPixels[f[1]] = f[4]
    }
    printf "%-40s %8s %8s %8s %8s %9s %9s %9s %9s  %-22s %-22s %s\n", "filter", "ours", "libvips", "OpenCV", "IM",
      "ours/vips", "ours/cv", "ours/IM", "ours/best", "libvips pixels", "OpenCV pixels", "IM pixels"
  }
  NR == 1 { next }
  {
    fields = split($0, w, " ")
    if (fields < 3) next
    ms = w[fields - 1]
    label = w[1]
    for (i = 2; i <= fields - 2; i++) label = label " " w[i]
    v = "-"; c = "-"; m = "-"; rv = "-"; rc = "-"; vp = ""; cp = ""; mp = ""; best = "-"; peered = 0
    for (i = 1; i <= n; i++)
      if (index(label " ", name[i]) == 1) {
        ms = sprintf("%.1f", median(ours[name[i]]))
        vp = vipsPixels[name[i]]
        cp = cvPixels[name[i]]
        mp = imPixels[name[i]]
        if (vips[name[i]] != "") {
          v = sprintf("%.1f", median(vips[name[i]]))
          if (vp == "same") rv = sprintf("%.3g", median(vipsRatios[name[i]]))
        }
        if (cv[name[i]] != "") {
          c = sprintf("%.1f", median(cv[name[i]]))
          if (cp == "same") rc = sprintf("%.3g", median(cvRatios[name[i]]))
        }
        if (im[name[i]] + 0 > 0) m = im[name[i]]
        peered = 1
        break
      }
    # Fresh results were timed for the filters with a peer only.
    if (way == "fresh" && !peered) next
    rm = ratio(ms, m, mp)
    # Against the fastest peer with our pixels: the largest of the ratios shown.
    split(rv " " rc " " rm, r, " ")
    for (i = 1; i <= 3; i++)
      if (r[i] != "-" && (best == "-" || r[i] + 0 > best + 0)) best = r[i]
    printf "%-40s %8s %8s %8s %8s %9s %9s %9s %9s  %-22s %-22s %s\n", label, ms, v, c, m, rv, rc, rm, best, vp, cp, mp
  }
' "$all"
done
