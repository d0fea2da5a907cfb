#!/usr/bin/env bash
# Runs every test executable of a build folder once, whole, in one process each: a test that passes only in a
# fresh process (as ctest runs it) fails here. Stops at the first failing executable.
set -euo pipefail

build_dir=${1:-build}
export QT_QPA_PLATFORM=offscreen
# Sanitizer builds: leaks inside fontconfig are the library's own (ignored by the plain build).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/lsan.supp"

mapfile -t executables < <(find "$build_dir" -type f -name 'test_*' -perm -u+x | sort)
if [ "${#executables[@]}" -eq 0 ]; then
  echo "Keine Testprogramme in $build_dir gefunden." >&2
  exit 1
fi
for test in "${executables[@]}"; do
  echo "== $test"
  # The queue tests need the private CUPS scheduler that only ctest's fixture starts.
  # QtWebEngine's own allocator frees with other sizes than it allocated (sanitizer builds).
  webengine=()
  [[ $(basename "$test") == test_helpviewer ]] && webengine=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0")
  if ! "${webengine[@]}" "$test" --gtest_brief=1 --gtest_filter='-*CupsQueue.*'; then
    echo "Fehlgeschlagen, als Ganzes ausgeführt: $test" >&2
    exit 1
  fi
done
echo "Alle ${#executables[@]} Testprogramme liefen als Ganzes fehlerfrei."
