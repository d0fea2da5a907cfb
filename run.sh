#!/usr/bin/env bash
# Installs what is missing, builds and starts the card designer.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

if [ -x "$build_dir/app/FWK5_Main" ]; then
  exec "$build_dir/app/FWK5_Main" "$@"
fi
echo "Das Hauptfenster gibt es noch nicht: gebaut sind bisher nur die Bibliotheken und ihre Tests."
