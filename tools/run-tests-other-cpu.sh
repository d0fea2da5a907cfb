#!/usr/bin/env bash
# Runs the test programs whose results hold pixels natively and as another processor (qemu-user, default
# Nehalem: no AVX, so Qt and our pixel loops take their plain paths), and prints one line per program and run.
# An expectation that holds only on the processor it was taken on fails here.
#   tools/run-tests-other-cpu.sh [build folder (build)] [qemu processor (Nehalem)] [test programs...]
# Without programs: test_drawing, test_fills, test_texteffects, test_vectorshapes, test_text, test_platform,
# test_outlines, test_document, test_fields, test_widgets (about 20 minutes). Under qemu a few tests are left
# out (see qemu_filter); FWK_QEMU_WHOLE=1 runs them too.
set -uo pipefail

build_dir=${1:-build}
cpu=${2:-Nehalem}
shift $(($# < 2 ? $# : 2))
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(drawing fills texteffects vectorshapes text platform outlines document fields widgets)

if ! command -v qemu-x86_64 >/dev/null; then
  echo "qemu-x86_64 fehlt (Paket qemu-user, tools/install-deps.sh installiert es)." >&2
  exit 2
fi
export QT_QPA_PLATFORM=offscreen

# Left out under qemu only: tests that start child processes (qemu-user cannot start them) and tests that
# compare two paintings on the same processor and take many minutes emulated.
qemu_filter() {
  [ "${FWK_QEMU_WHOLE:-}" = 1 ] && { echo '*'; return; }
  case $1 in
    test_text) echo '-MachineFonts.*' ;;
    test_platform) echo '-PdfPrinter.*' ;; # pdfinfo and pdftoppm
    # The widest glows' cost in yardsticks: emulated, the yardstick's painting and the glow's loops slow unlike.
    test_texteffects) echo '-EffectTextShownLines.PaintTheSameAsTheWholeText:EffectTextScreenAndPrint.TheWidestGlowsOnALongTextCostThePixelsTheyCover' ;;
    *) echo '*' ;;
  esac
}

failed=0
logs=$(mktemp -d)
for name in "${programs[@]}"; do
  name=test_${name#test_}
  program=$(find "$build_dir/tests" -type f -name "$name" -perm -u+x | head -n 1)
  if [ -z "$program" ]; then
    echo "$name: nicht gebaut" >&2
    failed=1
    continue
  fi
  for where in native "$cpu"; do
    log="$logs/$name.$where.log"
    start=$(date +%s)
    if [ "$where" = native ]; then
      "$program" --gtest_brief=1 >"$log" 2>&1
    else
      qemu-x86_64 -cpu "$cpu" "$program" --gtest_brief=1 "--gtest_filter=$(qemu_filter "$name")" >"$log" 2>&1
    fi
    status=$?
    seconds=$(($(date +%s) - start))
    summary=$(grep -E '^\[  (PASSED|FAILED) +\] [0-9]+ test' "$log" | tr '\n' ' ')
    if [ $status -eq 0 ]; then
      printf '%-20s %-10s ok      %5d s  %s\n' "$name" "$where" "$seconds" "$summary"
    else
      printf '%-20s %-10s FEHLER  %5d s  %s\n' "$name" "$where" "$seconds" "$summary"
      grep -E '^\[  FAILED  \] [A-Za-z]|Failure|Actual|instead of' "$log" | head -n 20 | sed 's/^/    /'
      echo "    Protokoll: $log"
      failed=1
    fi
  done
done
[ $failed -eq 0 ] && echo "Alle Programme bestanden, nativ und als $cpu." && rm -rf "$logs"
exit $failed
