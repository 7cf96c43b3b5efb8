#!/bin/sh
# Builds the libFuzzer targets with clang and gives each a short run over its seed corpus.
# A crash or a sanitizer report fails the run; the input that did it is kept under build-fuzz/.
set -eu
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${FUZZ_SECONDS:-20}"

[ -f build-fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
# Quiet when it works; the whole output when it does not.
if ! out=$(cmake --build build-fuzz 2>&1); then
  echo "$out"
  exit 1
fi

for target in build-fuzz/tests/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  seeds="tests/fuzz/corpus/$name"
  work="build-fuzz/corpus/$name"
  mkdir -p "$work" "build-fuzz/crashes"
  echo "fuzz: $name for ${SECONDS_PER_TARGET}s"
  "$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=65536 -timeout=10 \
    -artifact_prefix="build-fuzz/crashes/${name}-" "$work" "$seeds" >"build-fuzz/$name.log" 2>&1 || {
    tail -40 "build-fuzz/$name.log"
    echo "fuzz: $name FAILED (log: build-fuzz/$name.log)"
    exit 1
  }
done
