#!/bin/bash
# The game in a browser: installs what is missing, builds the libraries once (into a cache
# folder outside the repository), builds the game with the emscripten preset into build-web/,
# packs each file of the page as gzip and brotli too, and serves it on http://127.0.0.1:8000/
# (--port N or CANDYBEAM_WEB_PORT to change it) with web/serve.py, compressed as the browser
# accepts and revalidated by ETag.
#
#   ./web.sh            build and serve until Ctrl-C
#   ./web.sh --build    build only
#   ./web.sh --test     build, serve on a free port and drive the page in headless Chromium
#
# The cache: $CANDYBEAM_WEB_CACHE, else $XDG_CACHE_HOME/candybeam-web (~/.cache/candybeam-web).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

mode=serve
port=${CANDYBEAM_WEB_PORT:-8000}
while [ $# -gt 0 ]; do
  case $1 in
    --test) mode=test ;;
    --build) mode=build ;;
    --port)
      [ $# -ge 2 ] || { echo "web: --port needs a number" >&2; exit 2; }
      port=$2
      shift
      ;;
    --port=*) port=${1#--port=} ;;
    -h | --help) sed -n '2,12s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "web: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done
case $port in '' | *[!0-9]*) echo "web: --port wants a number, not '$port'" >&2; exit 2 ;; esac

cache=${CANDYBEAM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/candybeam-web}
mkdir -p "$cache"

stage_start=$SECONDS
stage() {
  echo "web: $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

# --- What the build needs from Debian -------------------------------------------------------
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  SUDO="none"
fi
as_root() {
  if [ "$SUDO" = none ]; then
    echo "web: needs root for: $*" >&2
    echo "web: as root, run it, then ./web.sh again" >&2
    exit 2
  fi
  $SUDO "$@"
}

# dpkg-dev unpacks source packages; the native headers of nlohmann-json serve the browser too;
# brotli packs the page for the server, beside Python's gzip.
PACKAGES="emscripten chromium cmake ninja-build dpkg-dev python3 nlohmann-json3-dev fonts-dejavu-core brotli"
# A node from elsewhere (nodesource's, which carries its own npm) is as good as Debian's.
command -v node >/dev/null 2>&1 || PACKAGES="$PACKAGES nodejs"
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

# `apt-get source` needs the source index of bookworm.
SRC_LIST=/etc/apt/sources.list.d/candybeam-web-src.sources
need_update=""
[ -n "$missing" ] && need_update=yes
if ! grep -rqs "^Types:.*deb-src\|^deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "web: adding the bookworm source index ($SRC_LIST)"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: bookworm bookworm-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    as_root tee "$SRC_LIST" >/dev/null
  need_update=yes
fi
[ -z "$need_update" ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && need_update=yes
if [ -n "$need_update" ]; then
  as_root apt-get update -qq
fi
if [ -n "$missing" ]; then
  echo "web: installing:$missing"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
stage "packages"

# emcc's JavaScript tools load Debian's acorn, which a node from elsewhere does not see.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- The libraries, once ---------------------------------------------------------------------
prefix=$(web/build-libs.sh "$cache" | tail -1)
export CANDYBEAM_WEB_PREFIX=$prefix
stage "libraries ($prefix)"

# --- The game ---------------------------------------------------------------------------------
# Configured afresh when the libraries were rebuilt into another prefix.
if [ ! -f build-web/build.ninja ] || [ "$(cat build-web/libs-prefix 2>/dev/null)" != "$prefix" ]; then
  rm -rf build-web/CMakeCache.txt build-web/CMakeFiles
  if ! out=$(cmake --preset emscripten 2>&1); then
    echo "$out"
    echo "web: configuring the browser build failed" >&2
    exit 1
  fi
  echo "$prefix" >build-web/libs-prefix
fi
if ! out=$(cmake --build build-web -j "${CANDYBEAM_WEB_JOBS:-6}" 2>&1); then
  echo "$out" | grep -E "error|FAILED" | head -40
  echo "web: building the game failed (cmake --build build-web for the whole output)" >&2
  exit 1
fi
site=$root/build-web/site
stage "game (build-web/site: $(du -sh --exclude='*.gz' --exclude='*.br' "$site" | cut -f1))"
# Every file of the page also as .gz and .br, which web/serve.py sends to browsers that take them.
/usr/bin/python3 web/compress.py "$site"
stage "compressing (gzip $(cat "$site"/*.gz | wc -c | numfmt --to=si)B, brotli $(cat "$site"/*.br | wc -c | numfmt --to=si)B)"

[ "$mode" = build ] && exit 0

# Serves the site folder on 127.0.0.1, compressed as the browser accepts (web/serve.py); prints
# the server's process id.
serve() {
  /usr/bin/python3 web/serve.py "$site" "$1" >"$root/build-web/server.log" 2>&1 &
  echo $!
}

if [ "$mode" = serve ]; then
  echo "web: the game is at http://127.0.0.1:$port/ (Ctrl-C stops it)"
  exec /usr/bin/python3 web/serve.py "$site" "$port"
fi

# --- The test in headless Chromium ----------------------------------------------------------
lock=web/test/package-lock.json
tools="$cache/test-tools-$(cat web/test/package.json "$lock" | sha256sum | cut -c1-16)"
if [ ! -f "$tools/.complete" ]; then
  rm -rf "$tools" "$tools.partial"
  mkdir -p "$tools.partial"
  cp web/test/package.json "$lock" "$tools.partial/"
  if ! out=$(cd "$tools.partial" && npm ci --no-audit --no-fund --ignore-scripts 2>&1); then
    echo "$out" | tail -20
    echo "web: npm ci of the test tools failed" >&2
    exit 1
  fi
  touch "$tools.partial/.complete"
  mv "$tools.partial" "$tools"
fi
stage "test tools"

if ! out=$(/usr/bin/python3 web/test/serve_test.py 2>&1); then
  echo "$out" | tail -30
  echo "web: the server's test failed (python3 web/test/serve_test.py)" >&2
  exit 1
fi

free_port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
server=$(serve "$free_port")
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1',$free_port),1)" 2>/dev/null && break
  sleep 0.1
done

shots=$root/build-web/test-shots
rm -rf "$shots"
mkdir -p "$shots"
status=0
NODE_PATH="$tools/node_modules" node web/test/page_test.cjs "http://127.0.0.1:$free_port/" "$shots" || status=$?
stage "browser test"
exit $status
