#!/bin/bash
# Builds the libraries the browser build links, once, from Debian's source packages, into
# a prefix under the cache folder given as $1. Prints that prefix's path as its last line.
#
# The prefix is named after the source versions, the compiler and this script, so a new
# version rebuilds; it is filled under a temporary name and renamed only when every library
# is in, so a build that stopped halfway never counts as done.
set -euo pipefail

cache=$1
jobs=${CANDYBEAM_WEB_JOBS:-6}
here=$(cd "$(dirname "$0")" && pwd)

# Debian source package, then the folder its sources unpack to (a glob).
SOURCES="zlib libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype bullet pugixml fmtlib"

versions=""
for src in $SOURCES; do
  v=$(apt-cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  if [ -z "$v" ]; then
    echo "web: no source package '$src' (is the deb-src line in place and apt-get update run?)" >&2
    exit 1
  fi
  versions="$versions $src=$v"
done
json_version=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
key=$( (echo "$versions nlohmann-json3-dev=$json_version"; emcc --version | head -1; cat "$0") |
  sha256sum | cut -c1-16)
prefix="$cache/libs-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
# What an interrupted build left, of this key or another.
rm -rf "$cache"/work-* "$cache"/libs-*.partial
mkdir -p "$work" "$prefix.partial"
staging="$prefix.partial"

(cd "$work" && apt-get source -qq $SOURCES >/dev/null 2>"$work/apt-source.log") || {
  cat "$work/apt-source.log" >&2
  echo "web: apt-get source failed" >&2
  exit 1
}

# One library: the folder its sources are in, then its CMake options.
build() {
  local name=$1 dir=$2
  shift 2
  local start=$SECONDS log="$work/$name.log"
  if ! (emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$staging" \
          -DCMAKE_FIND_ROOT_PATH="$staging" -DCMAKE_PREFIX_PATH="$staging" "$@" &&
        ninja -C "$work/build-$name" -j "$jobs" install) >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "web: building $name failed (whole log: $log)" >&2
    exit 1
  fi
  echo "web:   $name $((SECONDS - start)) s" >&2
}

src() { ls -d "$work"/$1 | head -1; }

# zlib's CMake file wants Windows resources the Debian sources leave out: its own configure.
zlib_start=$SECONDS
if ! (cd "$(src 'zlib-*')" && emconfigure ./configure --static --prefix="$staging" &&
      emmake make -j "$jobs" install) >"$work/zlib.log" 2>&1; then
  tail -40 "$work/zlib.log" >&2
  echo "web: building zlib failed (whole log: $work/zlib.log)" >&2
  exit 1
fi
echo "web:   zlib $((SECONDS - zlib_start)) s" >&2
build sdl2 "$(src 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# Without zlib FreeType would still build its own copy for gzip-packed fonts, which then
# clashes with the real zlib at link time: the option goes, as no font here is packed.
sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* #undef FT_CONFIG_OPTION_USE_ZLIB */|' \
  "$(src 'freetype-*')/include/freetype/config/ftoption.h"
build freetype "$(src 'freetype-*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(src 'libsdl2-ttf-*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
# SVG is built in; the formats that need outside libraries are off (its config file would
# otherwise ask for them).
build sdl2_image "$(src 'libsdl2-image-*')" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=ON
build sdl2_mixer "$(src 'libsdl2-mixer-*')" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVE=ON
# Bullet: only the collision library and LinearMath under it, built and put in by hand (its
# install wants every module built); the game finds them with find_library and find_path.
bullet_start=$SECONDS
bullet_src=$(src 'bullet-*')
if ! (emcmake cmake -S "$bullet_src" -B "$work/build-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
        -DBUILD_BULLET3=OFF -DUSE_DOUBLE_PRECISION=OFF -DUSE_GLUT=OFF -DBUILD_ENET=OFF \
        -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF &&
      ninja -C "$work/build-bullet" -j "$jobs" BulletCollision LinearMath) >"$work/bullet.log" 2>&1; then
  tail -40 "$work/bullet.log" >&2
  echo "web: building bullet failed (whole log: $work/bullet.log)" >&2
  exit 1
fi
mkdir -p "$staging/lib" "$staging/include/bullet"
find "$work/build-bullet" \( -name libBulletCollision.a -o -name libLinearMath.a \) \
  -exec cp {} "$staging/lib/" \;
(cd "$bullet_src/src" && find BulletCollision LinearMath -name '*.h' -exec cp --parents {} "$staging/include/bullet/" \; &&
  cp btBulletCollisionCommon.h "$staging/include/bullet/")
echo "web:   bullet $((SECONDS - bullet_start)) s" >&2
build pugixml "$(src 'pugixml-*')" -DPUGIXML_BUILD_TESTS=OFF
build fmt "$(src 'fmtlib-*')" -DFMT_TEST=OFF -DFMT_DOC=OFF

# nlohmann-json is headers only: Debian's own, with its CMake files, which find the headers
# relative to where they are.
mkdir -p "$staging/include" "$staging/share/cmake"
cp -r /usr/include/nlohmann "$staging/include/"
cp -r /usr/share/cmake/nlohmann_json "$staging/share/cmake/"

echo "$versions nlohmann-json3-dev=$json_version" >"$staging/.complete"
rm -rf "$prefix"
mv "$staging" "$prefix"
rm -rf "$work"
echo "$prefix"
