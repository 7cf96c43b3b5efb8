#!/usr/bin/env python3
"""Leaves a gzip and a brotli copy beside each of the page's files (NAME.gz, NAME.br), for
web/serve.py to send to browsers that take them. A copy newer than its file is kept; a new one
is written beside and renamed over, so a server never sends half a file.

    compress.py SITE_FOLDER

gzip comes from Python; brotli from Debian's `brotli` tool, which web.sh installs.
"""

import gzip
import os
import shutil
import subprocess
import sys
from pathlib import Path

# The files the page loads; the compressed copies themselves are never packed again.
KINDS = {".html", ".js", ".wasm", ".data", ".svg"}


def fresh(copy, source):
    return copy.is_file() and copy.stat().st_mtime_ns >= source.stat().st_mtime_ns


def pack(source, suffix, write):
    copy = source.with_name(source.name + suffix)
    if fresh(copy, source):
        return False
    partial = copy.with_name(copy.name + ".partial")
    try:
        write(source, partial)
        # Stamped now, whatever the tool copied from the source (brotli copies its time, to the
        # second only, which would leave the copy looking older than its file).
        os.utime(partial)
        os.replace(partial, copy)
    finally:
        partial.unlink(missing_ok=True)
    return True


def write_gzip(source, target):
    # mtime 0: the same file packs to the same bytes on every build.
    with open(source, "rb") as f, open(target, "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=out, mtime=0) as z:
            shutil.copyfileobj(f, z)


def write_brotli(source, target):
    subprocess.run(["brotli", "--quality=11", "--force", "--output=" + str(target), str(source)],
                   check=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: compress.py SITE_FOLDER")
    site = Path(sys.argv[1])
    if not shutil.which("brotli"):
        sys.exit("compress: the brotli tool is missing (apt-get install brotli)")
    files = sorted(p for p in site.iterdir() if p.is_file() and p.suffix in KINDS)
    if not files:
        sys.exit(f"compress: {site}: no page to compress")
    compress(files)


def compress(files):
    """Packs each file that has no fresh copies; returns the copies written."""
    written = []
    for source in files:
        for suffix, write in ((".gz", write_gzip), (".br", write_brotli)):
            try:
                if pack(source, suffix, write):
                    written.append(source.name + suffix)
            except (OSError, subprocess.CalledProcessError) as err:
                sys.exit(f"compress: {source}{suffix}: {err}")
    return written


if __name__ == "__main__":
    main()
