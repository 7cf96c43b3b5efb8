#!/bin/sh
# cpack makes the Debian package from the build: named candybeam_VERSION_ARCH.deb, installing
# under /usr, with the libraries it links declared (exit 77, skipped, without dpkg-deb or
# dpkg-shlibdeps). Usage: package_deb_test.sh CPACK BUILD_DIR VERSION APP_ID
set -u
cpack="$1"
build="$2"
version="$3"
id="$4"
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $1"; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb="$scratch/candybeam_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$scratch"; fail "no $(basename "$deb")"; }
[ "$(dpkg-deb -f "$deb" Package)" = candybeam ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
dpkg-deb -c "$deb" >"$scratch/files"
for f in ./usr/bin/candybeam ./usr/share/candybeam/assets/scenes/ ./usr/share/applications/$id.desktop \
  ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$id.svg; do
  grep -q " $f\$" "$scratch/files" || fail "the package lacks $f"
done
echo "ok"
