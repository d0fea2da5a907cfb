#!/usr/bin/env bash
# What a build costs: CPU-minutes (user + system) of a cold build as the headline, then the dearest units.
# Usage: tools/build-cost.sh [--cold] [--tests] [build dir] [how many units]
#   --cold   removes the build dir, configures it as CI does (warnings as errors, no debug information, benchmarks
#            at -Og, each test program one ctest entry) and builds everything without ccache, timing the build
#            and each compile (CPU seconds per unit).
#   --tests  after a cold build, also runs every test as ./test.sh does in CI and counts their CPU-minutes.
# Without --cold it reads the last build of the folder: the ninja log's seconds per unit (wall, which grows
# with the machine's load), or CPU seconds when the build used tools/cpu-time.sh as compiler launcher.
# The machine may be shared: CPU-minutes, not wall minutes, compare two builds.
set -euo pipefail
cd "$(dirname "$0")/.."

cold=false
tests=false
while [ $# -gt 0 ]; do
  case "$1" in
    --cold) cold=true ;;
    --tests) tests=true ;;
    *) break ;;
  esac
  shift
done
build_dir=${1:-build}
top=${2:-15}
jobs=${JOBS:-$(nproc)}

# Runs a command and prints "wall user system" seconds of it and every process it waited for.
timed() {
  local out
  TIMEFORMAT='%R %U %S'
  out=$({ time "$@" >"$log_dir/$(basename "$1").log" 2>&1; } 2>&1) || {
    echo "failed: $* (see $log_dir)" >&2
    return 1
  }
  echo "$out"
}
minutes() { awk -v w="$1" -v u="$2" -v s="$3" 'BEGIN { printf "%.1f CPU-minutes (user %.1f + system %.1f), %.1f min wall", (u + s) / 60, u / 60, s / 60, w / 60 }'; }

if $cold; then
  case "$build_dir" in "" | "/" | ".") echo "refusing to remove '$build_dir'" >&2; exit 2 ;; esac
  rm -rf "$build_dir"
  mkdir -p "$build_dir"
  log_dir=$(mktemp -d)
  export CCACHE_DISABLE=1
  t=$(timed cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFWK_WERROR=ON \
    -DFWK_DEBUG_INFO=OFF -DFWK_TESTS_WHOLE=ON -DFWK_BENCH_OPTIMISED=OFF \
    "-DCMAKE_CXX_COMPILER_LAUNCHER=$PWD/tools/cpu-time.sh")
  read -r w1 u1 s1 <<<"$t"
  t=$(timed cmake --build "$build_dir" -j "$jobs")
  read -r w2 u2 s2 <<<"$t"
  sum() { awk -v a="$1" -v b="$2" -v c="${3:-0}" 'BEGIN { print a + b + c }'; }
  echo "cold build ($jobs jobs): $(minutes "$(sum "$w1" "$w2")" "$(sum "$u1" "$u2")" "$(sum "$s1" "$s2")")"
  if $tests; then
    export QT_QPA_PLATFORM=offscreen
    t=$(cd "$build_dir" && timed ctest -j "$jobs" --timeout 600)
    read -r w3 u3 s3 <<<"$t"
    echo "tests ($jobs jobs): $(minutes "$w3" "$u3" "$s3")"
    echo "build and tests: $(minutes "$(sum "$w1" "$w2" "$w3")" "$(sum "$u1" "$u2" "$u3")" "$(sum "$s1" "$s2" "$s3")")"
  fi
  rm -rf "$log_dir"
fi

log="$build_dir/.ninja_log"
if [ ! -f "$log" ]; then
  echo "no ninja log: $log" >&2
  exit 2
fi

# One line per output and run (start ms, end ms, mtime, output, hash); the last line of an output is
# its latest run. Compile steps are the objects.
units=$(awk -F '\t' '
  /^#/ { next }
  { start[$4] = $1; end[$4] = $2 }
  END {
    for (out in start)
      if (out ~ /\.(o|obj)$/)
        printf "%.2f\t%s\n", (end[out] - start[out]) / 1000.0, out
  }' "$log" | sort -rn)
kind="wall"
cpu_log="$build_dir/cpu-times.tsv"
if [ -f "$cpu_log" ]; then
  # Latest line per output, as above.
  units=$(awk -F '\t' '{ sec[$2] = $1 } END { for (out in sec) printf "%.2f\t%s\n", sec[out], out }' "$cpu_log" | sort -rn)
  kind="CPU"
fi

if [ -z "$units" ]; then
  echo "compile: 0 s (nothing compiled)"
  exit 0
fi

awk -F '\t' -v kind="$kind" '{ sum += $1; n++ } END { printf "compile (" kind "): %.1f min in %d units\n", sum / 60, n }' <<<"$units"
echo "most expensive units (s):"
head -n "$top" <<<"$units" | sed 's/^/  /'
