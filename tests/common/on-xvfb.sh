#!/usr/bin/env bash
# Runs a command on a virtual display of its own. Xvfb chooses a free display number itself (-displayfd) and
# reports it once it accepts clients, so two of these, or any other X server starting at the same moment, never
# take the same number (xvfb-run -a looks for a free number first and starts the server after, which races).
# Usage: on-xvfb.sh COMMAND [ARGUMENTS...]
set -euo pipefail
dir=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
for _ in $(seq 1 400); do
  if [ -s "$dir/display" ] && grep -q '^[0-9][0-9]*$' "$dir/display"; then
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb ended before it took a display: $(cat "$dir/log")"
    exit 1
  fi
  sleep 0.05
done
if ! grep -q '^[0-9][0-9]*$' "$dir/display"; then
  echo "Xvfb took no display within 20 s: $(cat "$dir/log")"
  exit 1
fi
export DISPLAY=":$(head -n 1 "$dir/display")"
# No session bus unless the caller has one: D-Bus would otherwise start one through the display (autolaunch), forking
# the program from its bus thread while other threads run (Qt's accessibility bridge asks for the bus as the first
# window shows). Under a sanitizer the child, before it starts the launcher, can wait forever for an allocator lock
# another thread held at the fork, and the program waits for the child. An address where nothing listens fails at
# once, as on a desktop whose bus is gone.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$dir/no-session-bus}
# A loaded machine may hand the number out before a client gets through; wait until one does (5 s at most).
for _ in $(seq 1 100); do
  xwininfo -root >/dev/null 2>&1 && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb ended after it took display $DISPLAY: $(cat "$dir/log")"
    exit 1
  fi
  sleep 0.05
done

set +e
"$@"
code=$?
set -e
exit "$code"
