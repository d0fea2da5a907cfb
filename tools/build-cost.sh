#!/usr/bin/env bash
# Prints the summed compile seconds of a build from its ninja log, and the most expensive units.
# Usage: tools/build-cost.sh [build-dir] [how-many]; run it after a clean build for the cold figure.
# The ninja log holds wall seconds per step, which grow with the machine's load; a build made with
# tools/cpu-time.sh as compiler launcher also leaves cpu-times.tsv, and then CPU seconds are shown.
set -euo pipefail

build_dir=${1:-build}
top=${2:-15}
log="$build_dir/.ninja_log"
if [ ! -f "$log" ]; then
  echo "no ninja log: $log" >&2
  exit 2
fi

# One line per output and run (start ms, end ms, mtime, output, hash); the last line of an output is
# its latest run. Compile steps are the objects and the precompiled headers.
units=$(awk -F '\t' '
  /^#/ { next }
  { start[$4] = $1; end[$4] = $2 }
  END {
    for (out in start)
      if (out ~ /\.(o|obj|gch|pch)$/)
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

awk -F '\t' -v kind="$kind" '{ sum += $1; n++; if ($2 ~ /\.(gch|pch)$/) { pch += $1; np++ } }
  END { printf "compile (" kind "): %.1f s in %d units (of which %d precompiled headers: %.1f s)\n", sum, n, np, pch }' <<<"$units"
echo "most expensive units (s):"
head -n "$top" <<<"$units" | sed 's/^/  /'
