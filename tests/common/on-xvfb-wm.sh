#!/usr/bin/env bash
# Runs a command on a virtual display of its own with a window manager (openbox), as on a desktop: real windows
# with frames, activation and focus handed out by the manager, and QT_QPA_PLATFORM=xcb. The manager ends with the
# command; the command's exit code is this script's.
# Usage: on-xvfb-wm.sh COMMAND [ARGUMENTS...]
set -euo pipefail
exec "$(dirname "$0")/on-xvfb.sh" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The manager takes the screen before the first window maps.
  for _ in $(seq 1 50); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; then
      break
    fi
    sleep 0.1
  done
  set +e
  QT_QPA_PLATFORM=xcb "$@"
  code=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit $code' on-xvfb-wm "$@"
