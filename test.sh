#!/bin/sh
# Sets everything up and runs every test (unit, game, system) and the short fuzz runs.
# Quiet when all passes (CTest's summary only); the whole output of a failing run otherwise.
set -eu
cd "$(dirname "$0")"
./scripts/setup.sh
if ctest --preset default >build/ctest.log 2>&1; then
  grep -E "tests passed|Total Test time" build/ctest.log
else
  cat build/ctest.log
  exit 1
fi
./scripts/fuzz.sh
