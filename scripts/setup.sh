#!/bin/sh
# Installs the Debian packages the game needs (only those missing), then configures and builds.
# Idempotent and quiet when everything is in place. Works as root or through sudo.
set -eu
cd "$(dirname "$0")/.."

PACKAGES="cmake ninja-build pkg-config g++ clang libclang-rt-14-dev \
libgtest-dev libgmock-dev libbenchmark-dev \
libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev \
libpng-dev libdeflate-dev libisal-dev libpugixml-dev nlohmann-json3-dev libbullet-dev libfmt-dev \
fonts-dejavu-core libfontconfig-dev xvfb xauth \
librsvg2-bin desktop-file-utils appstream dpkg-dev"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
  elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    # Nothing here can install for this user: say what to run as root instead.
    echo "setup: missing Debian packages:$missing" >&2
    echo "setup: as root, run: apt-get install -y --no-install-recommends$missing" >&2
    exit 2
  fi
  echo "Installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

[ -f build/build.ninja ] || cmake --preset default >/dev/null
# Quiet when it works; the whole output when it does not.
if ! out=$(cmake --build build 2>&1); then
  echo "$out"
  exit 1
fi
