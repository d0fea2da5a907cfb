#!/usr/bin/env bash
# Runs every test executable of a build folder once, whole, in one process each: a test that passes only in a
# fresh process (as ctest runs it) fails here. Stops at the first failing executable.
#   tools/run-tests-whole.sh [build folder] [seed ...]
# With seeds, each program runs once per seed with its tests in shuffled order, so a test that passes only after
# (or before) another fails too.
set -euo pipefail

build_dir=${1:-build}
shift || true
seeds=("$@")
export QT_QPA_PLATFORM=offscreen
# Sanitizer builds: leaks inside fontconfig are the library's own (ignored by the plain build).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/lsan.supp"

mapfile -t executables < <(find "$build_dir" -type f -name 'test_*' -perm -u+x | sort)
if [ "${#executables[@]}" -eq 0 ]; then
  echo "Keine Testprogramme in $build_dir gefunden." >&2
  exit 1
fi
orders=("")
[ ${#seeds[@]} -gt 0 ] && orders=("${seeds[@]}")
for test in "${executables[@]}"; do
  for seed in "${orders[@]}"; do
    shuffle=()
    [ -n "$seed" ] && shuffle=(--gtest_shuffle "--gtest_random_seed=$seed")
    echo "== $test${seed:+ (Reihenfolge $seed)}"
    # The queue tests need the private CUPS scheduler that only ctest's fixture starts.
    # QtWebEngine's own allocator frees with other sizes than it allocated (sanitizer builds).
    webengine=()
    [[ $(basename "$test") == test_helpviewer ]] && webengine=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0")
    if ! "${webengine[@]}" "$test" --gtest_brief=1 --gtest_filter='-*CupsQueue.*' "${shuffle[@]}"; then
      echo "Fehlgeschlagen, als Ganzes ausgeführt: $test${seed:+ (Reihenfolge $seed)}" >&2
      exit 1
    fi
  done
done
echo "Alle ${#executables[@]} Testprogramme liefen als Ganzes fehlerfrei."
