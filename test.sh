#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
./tools/check-layers.sh

build_dir=${BUILD_DIR:-build}
jobs=$(nproc)
# In CI a warning fails the build, nobody reads debug information, the benchmarks are only smoke-run (their own
# code needs no full optimisation), and ctest runs each test program whole (one process per program instead of one
# per test). Locally ctest runs each test alone, then every program whole.
ci=false
[ "${CI:-}" = "true" ] && ci=true
werror=OFF
debug_info=ON
whole=OFF
bench_optimised=ON
if $ci; then werror=ON; debug_info=OFF; whole=ON; bench_optimised=OFF; fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DFWK_WERROR=$werror \
  -DFWK_DEBUG_INFO=$debug_info -DFWK_TESTS_WHOLE=$whole \
  -DFWK_BENCH_OPTIMISED=$bench_optimised >/dev/null
cmake --build "$build_dir" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure -j "$jobs" --timeout 600
$ci || "$OLDPWD/tools/run-tests-whole.sh" .
