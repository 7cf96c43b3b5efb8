#!/bin/sh
# Builds the game and its benchmarks, then measures what running it costs: the benchmarks'
# medians, CPU and peak memory of the windowed game on a virtual display of its own, the start
# to the first frame, and a headless run with a screenshot against one without. Prints one table.
# BENCH_SECONDS (default 20) is how long each windowed case is measured; each runs three times.
set -eu
cd "$(dirname "$0")"

./scripts/setup.sh
log=build/bench.log
if ! { cmake --preset default && cmake --build build -j4; } >"$log" 2>&1; then
  cat "$log"
  echo "bench.sh: the build failed (whole output: $log)"
  exit 1
fi

# A free display number from 90 upwards: neither its socket nor its lock file may exist.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
  n=$((n + 1))
done

xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
tries=0
until [ -e "/tmp/.X11-unix/X$n" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "bench.sh: Xvfb did not start on :$n"
    exit 1
  fi
  sleep 0.05
done

DISPLAY=":$n" python3 scripts/bench.py
