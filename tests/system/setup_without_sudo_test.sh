#!/bin/sh
# scripts/setup.sh run by a user who is not root and has no sudo, with packages missing: it must
# name them and the one apt-get line to run as root, and exit 2 (not 127 from a missing sudo).
set -u
root="$1"
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
# A world with no sudo on the PATH, an ordinary user, and a package database that has nothing.
for tool in grep dirname; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$bin/id"
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
chmod +x "$bin/id" "$bin/dpkg-query"

out=$(PATH="$bin" /bin/sh "$root/scripts/setup.sh" 2>&1)
status=$?
fail() { echo "FAIL: $1"; echo "--- output:"; echo "$out"; exit 1; }
[ "$status" -eq 2 ] || fail "exit status $status, expected 2"
echo "$out" | grep -q "^setup: missing Debian packages: cmake .*libsdl2-dev" || fail "missing packages not named"
echo "$out" | grep -q "^setup: as root, run: apt-get install -y --no-install-recommends cmake" ||
  fail "no apt-get line"
echo "$out" | grep -q "not found" && fail "a command was not found"
echo "ok"
