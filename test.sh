#!/bin/sh
# Sets everything up and runs every test: the unit, game and system tests of the default build;
# the Release build (all of it, so no build type stops linking unseen) and its tests; the whole
# suite again under AddressSanitizer and UBSan; the short fuzz runs; the browser build played
# in headless Chromium (./web.sh --test; its libraries are built once into a cache folder).
# Quiet when all passes (CTest's summary lines); the whole output of a failing step otherwise.
set -eu
cd "$(dirname "$0")"

# Runs a command with its output kept in a log; when it fails, shows the whole log and stops.
step() {
  log="$1"
  shift
  mkdir -p "$(dirname "$log")"
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    echo "test.sh: failed: $* (whole output: $log)"
    exit 1
  fi
}

# Compile jobs at once: as many as the cores and the free memory allow (scripts/setup.sh).
jobs=$(./scripts/setup.sh --jobs)

# Configures a preset's build folder the first time, then builds it incrementally.
build() {
  { [ -f "$2/build.ninja" ] || cmake --preset "$1"; } && cmake --build --preset "$1" -j "$jobs"
}

# Runs a preset's test suite and prints CTest's summary, marked with the preset.
suite() {
  step "$2/ctest.log" ctest --preset "$1"
  grep -E "tests passed|Total Test time" "$2/ctest.log" | sed "s/^/$1: /"
}

./scripts/setup.sh
suite default build

step build-release/build.log build release build-release
suite release build-release

step build-asan/build.log build asan build-asan
suite asan build-asan

step build-fuzz/fuzz.log ./scripts/fuzz.sh
echo "fuzz: $(grep -c '^fuzz: .* for ' build-fuzz/fuzz.log) targets, ${FUZZ_SECONDS:-20} s each, nothing found"

mkdir -p build-web
step build-web/web-test.log ./web.sh --test
grep -E "^web: .* took |^web test: all passed" build-web/web-test.log | sed "s/^web: /browser: /"
