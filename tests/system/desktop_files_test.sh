#!/bin/sh
# The desktop entry and the AppStream metainfo pass their validators (exit 77, skipped, when
# desktop-file-utils or appstream is not installed). Usage: desktop_files_test.sh DESKTOP METAINFO
set -u
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool"; exit 77; }
done
desktop-file-validate "$1" || { echo "FAIL: $1"; exit 1; }
appstreamcli validate --no-net "$2" || { echo "FAIL: $2"; exit 1; }
echo "ok"
