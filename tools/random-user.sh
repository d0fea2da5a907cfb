#!/usr/bin/env bash
# Runs a program of the seeded random user over a range of seeds, a few processes at a time, and lists the seeds
# that failed with the first lines of their report.
#   tools/random-user.sh <program> <first seed> <last seed> [steps] [at a time] [log folder]
# Each seed's whole output is kept in <log folder>/seed-N.log (default: random-user-logs in the current folder).
# The summary names each failure by its exit code (see tests/common/random_user.h) and counts the distinct walks
# (the first 200 steps) of the range.
# FWK_RANDOM_DESKTOP=1 runs each seed on a virtual display of its own with a window manager (Xvfb and openbox,
# QT_QPA_PLATFORM=xcb) instead of the offscreen platform, so that drags drop and windows are activated as on a desktop.
set -uo pipefail
[ $# -ge 3 ] || { echo "Aufruf: $0 <Programm> <erster Seed> <letzter Seed> [Schritte] [gleichzeitig] [Log-Ordner]" >&2; exit 2; }
program=$1
first=$2
last=$3
steps=${4:-2000}
jobs=${5:-3}
logs=${6:-random-user-logs}
mkdir -p "$logs"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
desktop=
[ "${FWK_RANDOM_DESKTOP:-0}" = 1 ] && desktop=$source_dir/tests/common/on-xvfb-wm.sh
# Sanitizer builds: leaks inside fontconfig and the page engine are the libraries' own (ignored by the plain build).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$source_dir/tests/fuzz/lsan.supp"
# QtWebEngine's own allocator frees with other sizes than it allocated (the help viewer, as in its tests).
[[ $(basename "$program") == *viewer* ]] && export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0"

run_seed() {
  local seed=$1 code kind
  ${desktop:+"$desktop"} "$program" --seed="$seed" --steps="$steps" >"$logs/seed-$seed.log" 2>&1
  code=$?
  case $code in
    0) echo "seed $seed: ok"; return ;;
    1) kind="failure found" ;;
    2) kind="could not start" ;;
    3) kind="hangs" ;;
    23) kind="AddressSanitizer" ;;
    134) kind="aborted (UBSan or assertion)" ;;
    *) kind="crashed" ;;
  esac
  echo "seed $seed: FAILED (exit $code, $kind) - $(grep -m1 -E '\*\*\*|ERROR: AddressSanitizer|runtime error' "$logs/seed-$seed.log")"
}
export -f run_seed
export program steps logs desktop
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'run_seed {}' | tee "$logs/summary.txt"
failed=$(grep -c FAILED "$logs/summary.txt")
total=$((last - first + 1))
walks=$(cat "$logs"/seed-*.log | grep -h '^Random user: walk ' | sort -u | wc -l)
echo "$((total - failed)) passed, $failed failed; $walks distinct walks (first 200 steps) of the $total seeds"
[ "$failed" -eq 0 ]
