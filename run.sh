#!/bin/sh
# Sets everything up and starts the game. Extra arguments go to the game (see README).
set -eu
cd "$(dirname "$0")"
./scripts/setup.sh --target candybeam
exec ./build/candybeam "$@"
