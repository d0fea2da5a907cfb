#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
./tools/check-layers.sh

build_dir=${BUILD_DIR:-build}
jobs=$(nproc)
# In CI a warning fails the build, and nobody reads debug information.
werror=OFF
debug_info=ON
if [ "${CI:-}" = "true" ]; then werror=ON; debug_info=OFF; fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DFWK_WERROR=$werror \
  -DFWK_DEBUG_INFO=$debug_info >/dev/null
cmake --build "$build_dir" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure -j "$jobs" --timeout 600
"$OLDPWD/tools/run-tests-whole.sh" .
