#!/bin/sh
# Installs the Debian packages the game needs (only those missing), then configures and builds.
# Idempotent and quiet when everything is in place. Works as root or through sudo.
#   scripts/setup.sh               everything of the default build (the game and its tests)
#   scripts/setup.sh --target T    only target T and what it needs (./run.sh: candybeam)
#   scripts/setup.sh --jobs        print how many compile jobs this machine takes, and exit
set -eu
cd "$(dirname "$0")/.."

# Compile jobs: one a core, but no more than the free memory holds (a compiler of the game's
# larger files takes up to about 1.5 GiB); at least one. CANDYBEAM_MEMINFO names another file
# than /proc/meminfo to read.
build_jobs() {
  cores=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 1)
  free_kib=$(awk '/^MemAvailable:/ { print $2; exit }' "${CANDYBEAM_MEMINFO:-/proc/meminfo}" \
    2>/dev/null || true)
  jobs=$cores
  if [ -n "$free_kib" ]; then
    by_memory=$((free_kib * 2 / (3 * 1024 * 1024)))
    [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
  fi
  [ "$jobs" -ge 1 ] 2>/dev/null || jobs=1
  echo "$jobs"
}

target=""
case "${1:-}" in
  --jobs)
    build_jobs
    exit 0
    ;;
  --target)
    target="${2:?setup: --target needs a target name}"
    ;;
  "") ;;
  *)
    echo "setup: unknown argument '$1' (expected --target NAME or --jobs)" >&2
    exit 2
    ;;
esac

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
# Quiet when it works; when it does not, the first error and where the rest is.
log=build/setup-build.log
set -- cmake --build build -j "$(build_jobs)"
[ -n "$target" ] && set -- "$@" --target "$target"
if ! "$@" >"$log" 2>&1; then
  # A compiler's or linker's "error:", or CMake's "CMake Error" (not a file named error_*.cpp).
  first=$(grep -n -m1 -E "[Ee]rror:|CMake Error" "$log" | cut -d: -f1)
  if [ -n "$first" ]; then
    echo "setup: the build failed; the first error:" >&2
    sed -n "$((first > 3 ? first - 3 : 1)),$((first + 6))p" "$log" >&2
  else
    echo "setup: the build failed; its last lines:" >&2
    tail -n 10 "$log" >&2
  fi
  echo "setup: the whole output is in $log; to build again and see it: $*" >&2
  exit 1
fi
