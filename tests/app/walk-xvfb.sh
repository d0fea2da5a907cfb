#!/usr/bin/env bash
# Runs a walk of the test program on a virtual display with a window manager, as on a desktop: real windows with
# frames, activation and focus handed out by the manager. Arguments: the test program, the gtest filter.
set -euo pipefail
tests=$1
filter=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

"$(dirname "$0")/../common/on-xvfb.sh" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The manager takes the screen before the first window maps.
  for _ in $(seq 1 50); do
    if xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window; then
      break
    fi
    sleep 0.1
  done
  set +e
  QT_QPA_PLATFORM=xcb "$0" --gtest_filter="$1"
  code=$?
  kill "$wm" 2>/dev/null
  exit $code' "$tests" "$filter"
