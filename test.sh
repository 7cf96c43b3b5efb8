#!/bin/sh
# Sets everything up and runs every test (unit, game, system) and the short fuzz runs.
set -eu
cd "$(dirname "$0")"
./scripts/setup.sh
ctest --preset default
if [ -x scripts/fuzz.sh ]; then ./scripts/fuzz.sh; fi
