#!/usr/bin/env bash
# Runs the libFuzzer targets of a -DFUZZ=ON build on their seed corpora, a given time each, a few at a time,
# and prints one line per target: run length, executions, coverage and how it ended. New inputs, logs and
# crash files go to a work folder; the seed corpora in the tree stay as they are.
#   tools/run-fuzzers.sh <build folder> [seconds per target (600)] [targets at a time (2)] [target names...]
# Findings stay in <build folder>/fuzz-runs/<target>/ (crash-*, leak-*, timeout-*, oom-*, slow-unit-*).
set -uo pipefail

usage() { echo "Aufruf: $0 <Build-Ordner> [Sekunden je Ziel] [Ziele gleichzeitig] [Ziele...]" >&2; exit 2; }
[ $# -ge 1 ] || usage
build_dir=$(cd "$1" && pwd) || usage
seconds=${2:-600}
jobs=${3:-2}
shift $(($# < 3 ? $# : 3))
[[ $seconds =~ ^[0-9]+$ && $jobs =~ ^[1-9][0-9]*$ ]] || usage
source_dir=$(cd "$(dirname "$0")/.." && pwd)
runs="$build_dir/fuzz-runs"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(find "$build_dir/tests/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sort)
fi
[ "${#targets[@]}" -gt 0 ] || { echo "Keine Fuzz-Ziele in $build_dir/tests/fuzz (mit -DFUZZ=ON bauen)." >&2; exit 1; }

# The system libraries' own allocations (fontconfig, QtWebEngine) are no finding. An input that runs 2 s is kept
# as slow-unit-* (replay it alone: on a loaded machine the sanitizers' own pauses count too); one past 30 s or
# 2 GB ends the run.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$source_dir/tests/fuzz/lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0"
export QT_QPA_PLATFORM=offscreen

run_one() {
  local target=$1 dir="$runs/$1" start
  mkdir -p "$dir/corpus"
  start=$(date +%s)
  (cd "$dir" && "$build_dir/tests/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
     -report_slow_units=2 -print_final_stats=1 -artifact_prefix="$dir/" \
     "$dir/corpus" "$source_dir/tests/fuzz/corpus/$target" >"$dir/log.txt" 2>&1)
  echo $? >"$dir/exit"
  echo $(($(date +%s) - start)) >"$dir/seconds"
}

summary() {
  local target=$1 dir="$runs/$1" log="$runs/$1/log.txt" status
  status=$(cat "$dir/exit" 2>/dev/null || echo "?")
  local execs cov time findings
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*')
  time=$(cat "$dir/seconds" 2>/dev/null)
  findings=$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \
                -o -name 'slow-unit-*' \) -printf '%f ' | head -c 400)
  if [ "$status" = 0 ]; then
    printf '%-22s %5ss %10s Läufe  cov %6s  sauber %s\n' "$target" "${time:-?}" "${execs:-?}" "${cov:-?}" "$findings"
  else
    printf '%-22s %5ss %10s Läufe  cov %6s  BEFUND (Ende %s): %s\n' "$target" "${time:-?}" "${execs:-?}" "${cov:-?}" \
      "$status" "$findings"
  fi
}

mkdir -p "$runs"
for target in "${targets[@]}"; do
  [ -x "$build_dir/tests/fuzz/$target" ] || { echo "Fehlt: $build_dir/tests/fuzz/$target" >&2; exit 1; }
done
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  echo "Starte $target ($seconds s)"
  run_one "$target" &
  running=$((running + 1))
done
wait

failed=0
for target in "${targets[@]}"; do
  summary "$target"
  [ "$(cat "$runs/$target/exit" 2>/dev/null)" = 0 ] || failed=1
done
exit "$failed"
