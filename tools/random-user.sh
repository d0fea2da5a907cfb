#!/usr/bin/env bash
# Runs a program of the seeded random user over a range of seeds, a few processes at a time, and lists the seeds
# that failed with the first lines of their report.
#   tools/random-user.sh <program> <first seed> <last seed> [steps] [at a time] [log folder]
# Each seed's whole output is kept in <log folder>/seed-N.log (default: random-user-logs in the current folder).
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

run_seed() {
  local seed=$1
  if "$program" --seed="$seed" --steps="$steps" >"$logs/seed-$seed.log" 2>&1; then
    echo "seed $seed: ok"
  else
    echo "seed $seed: FAILED (exit $?) - $(grep -m1 -E '\*\*\*|ERROR: AddressSanitizer|runtime error' "$logs/seed-$seed.log")"
  fi
}
export -f run_seed
export program steps logs
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'run_seed {}' | tee "$logs/summary.txt"
failed=$(grep -c FAILED "$logs/summary.txt")
total=$((last - first + 1))
echo "$((total - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
