#!/usr/bin/env bash
# Compiler launcher that records the CPU seconds of each compile in <build dir>/cpu-times.tsv, so that
# build costs can be compared on a busy machine: cmake -DCMAKE_CXX_COMPILER_LAUNCHER=$PWD/tools/cpu-time.sh
out=unknown
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[i]}" = "-o" ]; then out=${args[i + 1]:-unknown}; fi
done
timefile=$(mktemp)
TIMEFORMAT='%3U %3S'
{ time "$@" 2>&4; } 4>&2 2>"$timefile"
rc=$?
read -r user sys <"$timefile"
rm -f "$timefile"
awk -v u="$user" -v s="$sys" -v o="$out" 'BEGIN { printf "%.3f\t%s\n", u + s, o }' >>cpu-times.tsv
exit $rc
