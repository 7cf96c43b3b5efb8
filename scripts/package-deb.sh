#!/bin/sh
# Builds the Debian package candybeam_VERSION_ARCH.deb from the Release build and leaves it in
# the source root. Then, from there: sudo apt-get install ./candybeam_*.deb
set -eu
cd "$(dirname "$0")/.."

./scripts/setup.sh
[ -f build-release/build.ninja ] || cmake --preset release >/dev/null
cmake --build build-release
(cd build-release && cpack -G DEB -B "$PWD/package" >/dev/null)
cp build-release/package/candybeam_*.deb .
ls candybeam_*.deb
