#!/usr/bin/env python3
"""Tests web/serve.py against a small site in a temporary folder: each file goes out in the
best encoding the request accepts and never from a stale copy, the .wasm as application/wasm,
a repeated request with the ETag gets 304 with no body, and nothing outside the site is served;
and web/compress.py leaves copies the server takes as fresh, made once.

    python3 web/test/serve_test.py
"""

import gzip
import http.client
import os
import sys
import tempfile
import threading
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import compress  # noqa: E402
import serve  # noqa: E402


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        root = Path(cls.dir.name) / "site"
        root.mkdir()
        (Path(cls.dir.name) / "secret.txt").write_text("not for the page")
        (root / "index.html").write_text("<p>page</p>")
        (root / "index.wasm").write_bytes(b"\0asm" + bytes(100))
        (root / "index.wasm.gz").write_bytes(gzip.compress(b"\0asm" + bytes(100)))
        (root / "index.wasm.br").write_bytes(b"brotli bytes")
        (root / "index.js").write_text("js")
        stale = root / "index.js.gz"
        stale.write_bytes(gzip.compress(b"old js"))
        old = (root / "index.js").stat().st_mtime_ns - 10**9
        os.utime(stale, ns=(old, old))
        serve.Handler.root = root.resolve()
        serve.Handler.log_message = lambda *args: None
        cls.server = serve.http.server.ThreadingHTTPServer(("127.0.0.1", 0), serve.Handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.dir.cleanup()

    def get(self, path, **headers):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1])
        conn.request("GET", path, headers=headers)
        answer = conn.getresponse()
        body = answer.read()
        conn.close()
        return answer, body

    def test_sends_the_best_encoding_accepted(self):
        cases = [
            ("gzip, deflate, br", "br", b"brotli bytes"),
            ("gzip, deflate", "gzip", gzip.compress(b"\0asm" + bytes(100))),
            ("br;q=0, gzip;q=0.5", "gzip", None),
            ("*", "br", b"brotli bytes"),
            ("br;q=0, *", "gzip", None),
            ("identity", None, b"\0asm" + bytes(100)),
            ("", None, b"\0asm" + bytes(100)),
        ]
        for accept, coding, body in cases:
            with self.subTest(accept=accept):
                answer, got = self.get("/index.wasm", **{"Accept-Encoding": accept})
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.getheader("Content-Encoding"), coding)
                self.assertEqual(answer.getheader("Content-Type"), "application/wasm")
                self.assertEqual(answer.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(int(answer.getheader("Content-Length")), len(got))
                if body is not None:
                    self.assertEqual(got, body)
                if coding == "gzip":
                    self.assertEqual(gzip.decompress(got), b"\0asm" + bytes(100))

    def test_a_copy_older_than_its_file_is_not_sent(self):
        answer, body = self.get("/index.js", **{"Accept-Encoding": "gzip"})
        self.assertIsNone(answer.getheader("Content-Encoding"))
        self.assertEqual(body, b"js")

    def test_a_warm_request_gets_304_without_a_body(self):
        first, _ = self.get("/", **{"Accept-Encoding": "gzip"})
        self.assertEqual(first.getheader("Content-Type"), "text/html; charset=utf-8")
        self.assertEqual(first.getheader("Cache-Control"), "no-cache")
        tag = first.getheader("ETag")
        again, body = self.get("/index.html", **{"If-None-Match": tag, "Accept-Encoding": "gzip"})
        self.assertEqual(again.status, 304)
        self.assertEqual(body, b"")
        # Another encoding is another body, with its own tag.
        other, _ = self.get("/index.wasm", **{"If-None-Match": tag, "Accept-Encoding": "br"})
        self.assertEqual(other.status, 200)

    def test_nothing_outside_the_site(self):
        for path in ("/../secret.txt", "/%2e%2e/secret.txt", "/missing.js", "/index.wasm/x"):
            with self.subTest(path=path):
                answer, body = self.get(path)
                self.assertEqual(answer.status, 404)
                self.assertNotIn(b"not for the page", body)


class CompressTest(unittest.TestCase):
    def test_copies_are_fresh_made_once_and_served(self):
        with tempfile.TemporaryDirectory() as folder:
            site = Path(folder)
            page = site / "index.js"
            page.write_text("var x = 1;\n" * 1000)
            old = page.stat().st_mtime_ns - 10**9 + 123  # not on a whole second
            os.utime(page, ns=(old, old))
            self.assertEqual(compress.compress([page]), ["index.js.gz", "index.js.br"])
            self.assertEqual(compress.compress([page]), [], "fresh copies are kept")
            self.assertEqual(gzip.decompress((site / "index.js.gz").read_bytes()), page.read_bytes())
            for suffix in (".gz", ".br"):
                copy = site / ("index.js" + suffix)
                self.assertGreaterEqual(copy.stat().st_mtime_ns, page.stat().st_mtime_ns)
                self.assertLess(copy.stat().st_size, page.stat().st_size)
            page.write_text("var y = 2;\n")  # rebuilt: packed again
            self.assertEqual(compress.compress([page]), ["index.js.gz", "index.js.br"])
            self.assertEqual(gzip.decompress((site / "index.js.gz").read_bytes()), b"var y = 2;\n")


if __name__ == "__main__":
    unittest.main(verbosity=1)
