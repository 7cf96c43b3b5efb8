#!/bin/sh
# Builds the Debian package candybeam_VERSION_ARCH.deb from the build that scripts/setup.sh
# makes (optimised, stripped in the package) and leaves it in the source root. Then, from there:
#   sudo apt-get install ./candybeam_*.deb
set -eu
cd "$(dirname "$0")/.."

./scripts/setup.sh
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd build && cpack -G DEB -B "$out" >/dev/null)
cp "$out"/candybeam_*.deb .
ls candybeam_*.deb
