#!/usr/bin/env bash
# Smoke run of the card designer: without a display it ends with one German line and exit code 2; under a virtual
# display a window with the expected title appears within 10 s, and the program ends on SIGTERM.
# Arguments: the program, the test program that writes the fixture, "new" or "open", the expected window title.
set -euo pipefail
main=$1
fixtures=$2
mode=$3
title=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$main" 2>"$work/err"
code=$?
set -e
if [ "$code" -ne 2 ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q "Keine Anzeige" "$work/err"; then
  echo "without a display: exit $code, stderr: $(cat "$work/err")"
  exit 1
fi

FWK_SMOKE_DIR="$work/fixture" QT_QPA_PLATFORM=offscreen "$fixtures" --gtest_filter='SmokeFixture.*' >/dev/null
mkdir -p "$XDG_CONFIG_HOME/T+Q Orvel"
cp "$work/fixture/FWK.opt" "$XDG_CONFIG_HOME/T+Q Orvel/FWK.opt"
args=()
if [ "$mode" = open ]; then
  args=("$work/fixture/Beispiel.fwl")
fi

export SMOKE_TITLE="$title"
"$(dirname "$0")/../common/on-xvfb.sh" bash -c '
  QT_QPA_PLATFORM=xcb "$0" "$@" &
  pid=$!
  for _ in $(seq 1 100); do
    if xwininfo -root -tree | grep -qF "\"$SMOKE_TITLE\""; then
      kill -TERM "$pid"
      wait "$pid" 2>/dev/null
      exit 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before its window appeared"
      exit 1
    fi
    sleep 0.1
  done
  echo "no window \"$SMOKE_TITLE\" within 10 s; windows:"
  xwininfo -root -tree | grep "\"" || true
  kill -TERM "$pid"
  exit 1' "$main" "${args[@]}"
