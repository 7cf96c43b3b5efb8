#!/bin/sh
# scripts/setup.sh's build step, in a copy of the script beside a build folder of its own, with
# stand-ins for the machine: how many compile jobs it takes for the cores and the free memory,
# that --target builds that target alone, and what a failed build shows.
set -u
root="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build" "$work/bin"
cp "$root/scripts/setup.sh" "$work/scripts/setup.sh"
touch "$work/build/build.ninja"
# Every package is in place; nproc says what FAKE_CORES says; cmake writes down how it was
# called and, when FAKE_BUILD_FAILS is set, fails as a compiler does.
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho "$FAKE_CORES"\n' >"$work/bin/nproc"
cat >"$work/bin/cmake" <<'FAKE'
#!/bin/sh
echo "$*" >>"$FAKE_CALLS"
[ -z "${FAKE_BUILD_FAILS:-}" ] && exit 0
echo "[1/9] Building CXX object engine/core/CMakeFiles/engine_core.dir/error_text.cpp.o"
echo "[2/9] Building CXX object game/CMakeFiles/game.dir/menu/menu.cpp.o"
echo "FAILED: game/CMakeFiles/game.dir/menu/menu.cpp.o"
echo "/usr/bin/c++ -O2 -c menu.cpp"
echo "menu.cpp:12:3: error: 'frobnicate' was not declared in this scope"
echo "   12 |   frobnicate();"
i=0
while [ $i -lt 100 ]; do echo "menu.cpp:$((i + 20)):1: note: more"; i=$((i + 1)); done
exit 1
FAKE
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" FAKE_CALLS="$work/calls" CANDYBEAM_MEMINFO="$work/meminfo"
fails=0
fail() { echo "FAIL: $1"; fails=$((fails + 1)); }

# cores, MemAvailable in kB (or "none"), expected jobs
while read -r cores free expected; do
  if [ "$free" = none ]; then
    printf 'MemTotal:       16384000 kB\n' >"$work/meminfo"
  else
    printf 'MemTotal:       67108864 kB\nMemAvailable: %12s kB\n' "$free" >"$work/meminfo"
  fi
  got=$(FAKE_CORES=$cores sh "$work/scripts/setup.sh" --jobs)
  [ "$got" = "$expected" ] || fail "$cores cores, $free kB free: $got jobs, expected $expected"
done <<'CASES'
8 3145728 2
8 3145727 1
2 67108864 2
16 12582912 8
8 1048576 1
4 100 1
6 none 6
CASES

printf 'MemAvailable: 67108864 kB\n' >"$work/meminfo"
export FAKE_CORES=4
: >"$work/calls"
sh "$work/scripts/setup.sh" --target candybeam >"$work/out" 2>&1 || fail "a good build failed: $(cat "$work/out")"
grep -qx -- "--build build -j 4 --target candybeam" "$work/calls" ||
  fail "--target: cmake called as: $(cat "$work/calls")"
: >"$work/calls"
sh "$work/scripts/setup.sh" >"$work/out" 2>&1 || fail "a good build failed: $(cat "$work/out")"
grep -qx -- "--build build -j 4" "$work/calls" || fail "everything: cmake called as: $(cat "$work/calls")"
[ -s "$work/out" ] && fail "a good build is not quiet: $(cat "$work/out")"

out=$(FAKE_BUILD_FAILS=1 sh "$work/scripts/setup.sh" --target candybeam 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "a failed build exited 0"
echo "$out" | grep -q "error: 'frobnicate' was not declared" || fail "the first error is not shown"
echo "$out" | grep -q "^FAILED: game/" || fail "no context before the error"
echo "$out" | grep -q "error_text.cpp" && fail "a file named error_* was taken for the error"
[ "$(echo "$out" | grep -c "note: more")" -le 5 ] || fail "more than a few lines of the log shown"
echo "$out" | grep -q "build/setup-build.log" || fail "where the whole output is is not said"
echo "$out" | grep -q "cmake --build build -j 4 --target candybeam" || fail "the command is not said"

if [ "$fails" -ne 0 ]; then
  echo "--- output of the failed build:"
  echo "$out"
  exit 1
fi
echo "ok"
