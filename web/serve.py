#!/usr/bin/env python3
"""Serves the built page (build-web/site) on 127.0.0.1.

    serve.py SITE_FOLDER PORT

Each file goes out in the smallest form the browser accepts: NAME.br (Content-Encoding: br) or
NAME.gz (gzip), as web/compress.py left them beside it, else as it is; a compressed copy older
than its file is never sent. The .wasm goes as application/wasm, which the browser needs to
compile it while it downloads. Every answer carries an ETag and "Cache-Control: no-cache": a
reload asks again and gets "304 Not Modified" for what it has, so a warm page downloads nothing
and still sees a rebuild at once. Standard library only.
"""

import email.utils
import http.server
import os
import sys
from pathlib import Path
from urllib.parse import unquote, urlsplit

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".json": "application/json",
}
# Best first: the first one the request accepts is sent.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    allowed = set()
    refused = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        name = name.strip().lower()
        if not name:
            continue
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        (allowed if q > 0 else refused).add(name)
    if "*" in allowed:
        allowed.update(c for c, _ in ENCODINGS if c not in refused)
    return allowed - refused


class Handler(http.server.BaseHTTPRequestHandler):
    root = Path(".")
    protocol_version = "HTTP/1.1"
    server_version = "candybeam-web"

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def find(self):
        """The file the request names inside the root, or None."""
        path = unquote(urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        file = (self.root / path.lstrip("/")).resolve()
        if self.root not in file.parents or not file.is_file():
            return None
        return file

    def answer(self, send_body):
        file = self.find()
        if file is None:
            self.send_error(404, "Not found")
            return
        source = file.stat()
        body, coding = file, None
        wanted = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            packed = file.with_name(file.name + suffix)
            if name in wanted and packed.is_file() and packed.stat().st_mtime_ns >= source.st_mtime_ns:
                body, coding = packed, name
                break
        stat = body.stat()
        tag = '"%x-%x-%s"' % (source.st_mtime_ns, stat.st_size, coding or "identity")
        self.send_response(304 if self.headers.get("If-None-Match") == tag else 200)
        self.send_header("Content-Type", TYPES.get(file.suffix, "application/octet-stream"))
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", email.utils.formatdate(source.st_mtime, usegmt=True))
        if coding:
            self.send_header("Content-Encoding", coding)
        if self.headers.get("If-None-Match") == tag:
            self.end_headers()  # a 304 has no body, whatever its length would be
            return
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if send_body:
            with open(body, "rb") as f:
                self.wfile.write(f.read())

    def log_message(self, format, *args):
        sys.stderr.write("%s %s\n" % (self.log_date_time_string(), format % args))


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        sys.exit("usage: serve.py SITE_FOLDER PORT")
    root = Path(sys.argv[1]).resolve()
    if not (root / "index.html").is_file():
        sys.exit(f"serve: {root}/index.html: no page there (build it with ./web.sh --build)")
    Handler.root = root
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), Handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
