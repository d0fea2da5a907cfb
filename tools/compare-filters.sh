#!/usr/bin/env bash
# Times the convolution-family and neighbourhood filters of bench_filters beside the same operations in libvips
# and ImageMagick, each single-threaded on one 4000 x 3000 picture, and prints milliseconds of CPU time and the
# ratio ours / peer. A peer runs only when it is installed (vips from libvips-tools, convert from imagemagick);
# neither is needed to build or test the tree.
# Usage: tools/compare-filters.sh [build dir] [repeats]
set -euo pipefail

build_dir=${1:-build}
repeats=${2:-5}
bench="$build_dir/bench/bench_filters"
if [ ! -x "$bench" ]; then
  echo "no $bench: build the benchmarks first" >&2
  exit 2
fi
have_vips=false
have_im=false
command -v vips >/dev/null && have_vips=true
command -v convert >/dev/null && have_im=true

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --save-picture "$work/picture.png"

# Peers on one thread, as bench_filters runs.
export VIPS_CONCURRENCY=1 MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
if $have_vips; then vips copy "$work/picture.png" "$work/picture.v"; fi
if $have_im; then convert "$work/picture.png" "$work/picture.mpc"; fi

# Median milliseconds of user + system time of a command over the repeats.
cpu_ms() {
  local times=() t
  TIMEFORMAT='%3U %3S'
  for ((r = 0; r < repeats; r++)); do
    t=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    times+=("$(awk '{ printf "%.1f", ($1 + $2) * 1000 }' <<<"$t")")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# A vips mask file: width height scale offset, then the rows.
mask() {
  local file="$work/$1.mat"
  shift
  printf '%s\n' "$@" >"$file"
  echo "$file"
}
gauss3=$(mask gauss3 "3 3 16 0" "1 2 1" "2 4 2" "1 2 1")
cross3=$(mask cross3 "3 3 5 0" "0 1 0" "1 1 1" "0 1 0")
mean3=$(mask mean3 "3 3 9 0" "1 1 1" "1 1 1" "1 1 1")
laplace3=$(mask laplace3 "3 3 1 0" "-1 -1 -1" "-1 8 -1" "-1 -1 -1")
sharpen3=$(mask sharpen3 "3 3 1 0" "-1 -1 -1" "-1 9 -1" "-1 -1 -1")
square3=$(mask square3 "3 3 1 0" "255 255 255" "255 255 255" "255 255 255")
square17="$work/square17.mat"
{
  echo "17 17 1 0"
  for _ in $(seq 17); do yes 255 | head -n 17 | paste -sd " "; done
} >"$square17"

# Our filter (the start of its bench_filters name) | vips operation | ImageMagick operation.
rows=(
  "Convolution3 |conv {in} {out} $gauss3 --precision integer|-convolve 1,2,1,2,4,2,1,2,1"
  "Convolution1 |conv {in} {out} $cross3 --precision integer|-convolve 0,1,0,1,1,1,0,1,0"
  "Smooth Mean3x3|conv {in} {out} $mean3 --precision integer|-convolve 1,1,1,1,1,1,1,1,1"
  "Convolution8 |conv {in} {out} $laplace3 --precision integer|-morphology Convolve 3x3:-1,-1,-1,-1,8,-1,-1,-1,-1"
  "Convolution35 |conv {in} {out} $sharpen3 --precision integer|-morphology Convolve 3x3:-1,-1,-1,-1,9,-1,-1,-1,-1"
  "Convolution24 |sobel {in} {out}|-define morphology:compose=Lighten -morphology Convolve Sobel:>"
  "Smooth Median3x3|median {in} {out} 3|-statistic Median 3x3"
  "Dilate 3|morph {in} {out} $square3 dilate|-morphology Dilate Square:1"
  "Erode 17|morph {in} {out} $square17 erode|-morphology Erode Square:8"
)

echo "picture 4000 x 3000, median of $repeats runs, milliseconds of CPU time (user + system), one thread each"
vips_base=0
im_base=0
if $have_vips; then vips_base=$(cpu_ms vips copy "$work/picture.v" "$work/out.v"); fi
if $have_im; then im_base=$(cpu_ms convert "$work/picture.mpc" "$work/out.mpc"); fi

printf '%-40s %9s %9s %9s %11s %11s\n' filter ours libvips IM "ours/vips" "ours/IM"
for row in "${rows[@]}"; do
  IFS='|' read -r name vips_op im_op <<<"$row"
  line=$("$bench" "$work/picture.png" "$repeats" "$name" | grep -F -m1 -- "$name" || true)
  [ -z "$line" ] && continue
  label=$(awk '{ NF -= 2; print }' <<<"$line")
  our_ms=$(awk '{ print $(NF - 1) }' <<<"$line")
  vips_ms=- im_ms=- vips_ratio=- im_ratio=-
  if $have_vips; then
    op=${vips_op//\{in\}/$work/picture.v}
    op=${op//\{out\}/$work/out.v}
    # shellcheck disable=SC2086
    vips_ms=$(awk -v a="$(cpu_ms vips $op)" -v b="$vips_base" 'BEGIN { printf "%.1f", a - b }')
    vips_ratio=$(awk -v a="$our_ms" -v b="$vips_ms" 'BEGIN { printf "%.2f", b > 0 ? a / b : 0 }')
  fi
  if $have_im; then
    # shellcheck disable=SC2086
    im_ms=$(awk -v a="$(cpu_ms convert "$work/picture.mpc" $im_op "$work/out.mpc")" -v b="$im_base" \
      'BEGIN { printf "%.1f", a - b }')
    im_ratio=$(awk -v a="$our_ms" -v b="$im_ms" 'BEGIN { printf "%.2f", b > 0 ? a / b : 0 }')
  fi
  printf '%-40s %9s %9s %9s %11s %11s\n' "$label" "$our_ms" "$vips_ms" "$im_ms" "$vips_ratio" "$im_ratio"
done
if ! $have_vips || ! $have_im; then
  echo "(a peer that is not installed shows -: apt-get install libvips-tools imagemagick)"
fi
