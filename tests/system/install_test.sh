#!/bin/sh
# Installs the built game into a scratch prefix and plays a level from the installed copy,
# started from another folder: it must find the installed assets (not the source tree's), write
# nothing into the folder it was started from, and come with its desktop entry, metainfo and icons.
# Usage: install_test.sh CMAKE BUILD_DIR APP_ID
set -u
cmake="$1"
build="$2"
id="$3"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
fail() { echo "FAIL: $1"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; fail "cmake --install failed"; }
for f in bin/candybeam share/candybeam/assets/scenes share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
if command -v rsvg-convert >/dev/null 2>&1; then
  for n in 16 24 32 48 64 128 256 512; do
    [ -f "$prefix/share/icons/hicolor/${n}x$n/apps/$id.png" ] || fail "no ${n}x$n icon"
  done
fi

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere" || fail "no scratch folder"
"$prefix/bin/candybeam" --version | grep -qx "candybeam [0-9][0-9.]*" || fail "--version"
"$prefix/bin/candybeam" --headless --level 1 --seconds 2 --data-dir "$scratch/data" \
  >"$scratch/run.out" 2>&1 || { cat "$scratch/run.out"; fail "the installed game did not run"; }
[ -z "$(ls -A .)" ] || fail "the run wrote into the folder it started from: $(ls -A .)"

# Proof that the assets came from the prefix: a broken installed input mapping is what it reports.
echo "not json" >"$prefix/share/candybeam/assets/input.json"
if "$prefix/bin/candybeam" --headless --level 1 --seconds 2 --data-dir "$scratch/data" \
  >"$scratch/run.out" 2>&1; then
  fail "the installed game ran past a broken installed input.json: it read other assets"
fi
grep -q "$prefix/share/candybeam/assets/input.json" "$scratch/run.out" ||
  { cat "$scratch/run.out"; fail "the error does not name the installed input.json"; }
echo "ok"
