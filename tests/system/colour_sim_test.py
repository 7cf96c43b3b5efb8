#!/usr/bin/env python3
"""Tests of scripts/colour_sim.py: the matrices keep black and white, bring together the
colours each kind of colour blindness confuses, keep apart those it does not, and the PNG
reading and writing round-trips the game's screenshots."""
import os
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import colour_sim  # noqa: E402


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


class Matrices(unittest.TestCase):
    def test_black_white_and_greys_stay(self):
        for kind in colour_sim.KINDS:
            for grey in (0, 64, 128, 255):
                with self.subTest(kind=kind, grey=grey):
                    got = colour_sim.simulate((grey, grey, grey), kind)
                    self.assertLessEqual(distance(got, (grey, grey, grey)), 1.5)
            self.assertEqual(colour_sim.simulate((255, 255, 255), kind), (255, 255, 255))
            self.assertEqual(colour_sim.simulate((0, 0, 0), kind), (0, 0, 0))

    def test_confused_colours_come_together_and_others_stay_apart(self):
        # (kind, a pair that kind confuses, a pair it still tells apart)
        cases = [
            ("deuteranopia", ((214, 40, 40), (60, 160, 40)), ((40, 60, 220), (230, 210, 40))),
            ("protanopia", ((214, 40, 40), (90, 110, 30)), ((40, 60, 220), (230, 210, 40))),
            # A green and a blue that differ only in what the blue cones see.
            ("tritanopia", ((89, 170, 89), (122, 151, 212)), ((214, 40, 40), (40, 160, 130))),
        ]
        for kind, (a, b), (c, d) in cases:
            with self.subTest(kind=kind):
                before = distance(a, b)
                after = distance(colour_sim.simulate(a, kind), colour_sim.simulate(b, kind))
                self.assertLess(after, before / 3, f"{a} and {b} should look alike")
                apart = distance(colour_sim.simulate(c, kind), colour_sim.simulate(d, kind))
                self.assertGreater(apart, 120, f"{c} and {d} should stay apart")

    def test_each_matrix_is_a_dichromats(self):
        # A dichromat sees a plane of colours: the matrix has rank two.
        for kind in colour_sim.KINDS:
            m = colour_sim.matrix(kind)
            (a, b, c), (d, e, f), (g, h, i) = m
            det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
            with self.subTest(kind=kind):
                self.assertAlmostEqual(det, 0, places=6)


def png(width, height, colour_type, rows, filters=None):
    """A PNG of raw rows (bytes a row, without the filter byte)."""
    import struct

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    filters = filters or [0] * height
    raw = b"".join(bytes([f]) + bytes(r) for f, r in zip(filters, rows))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Files(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def test_writes_three_pictures_of_the_same_size_beside_or_into_a_folder(self):
        picture = self.path("shot.png")
        with open(picture, "wb") as f:
            # RGBA: a red and a white pixel over a green and a black one.
            f.write(png(2, 2, 6, [bytes([214, 40, 40, 255, 255, 255, 255, 255]),
                                  bytes([60, 160, 40, 255, 0, 0, 0, 255])]))
        out = self.path("sims")
        result = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "colour_sim.py"),
                                 "--out", out, picture], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        for kind in colour_sim.KINDS:
            width, height, channels, rows = colour_sim.read_png(
                os.path.join(out, f"shot-{kind}.png"))
            self.assertEqual((width, height, channels), (2, 2, 3))
            self.assertEqual(bytes(rows[0][3:6]), b"\xff\xff\xff")  # white stays
            self.assertEqual(bytes(rows[1][3:6]), b"\x00\x00\x00")  # and black
        _, _, _, rows = colour_sim.read_png(os.path.join(out, "shot-deuteranopia.png"))
        red, green = tuple(rows[0][0:3]), tuple(rows[1][0:3])
        self.assertLess(distance(red, green), 60)

    def test_every_filter_reads_back_what_was_written(self):
        rows = [bytes((x * 37 + y * 11) % 256 for x in range(12)) for y in range(5)]
        # Filter each row by hand with every PNG filter, as an encoder might.
        def paeth(a, b, c):
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            return a if pa <= pb and pa <= pc else b if pb <= pc else c
        encoded, prev = [], bytes(12)
        for y, row in enumerate(rows):
            f = y % 5
            out = bytearray()
            for x, v in enumerate(row):
                a = row[x - 3] if x >= 3 else 0
                b, c = prev[x], prev[x - 3] if x >= 3 else 0
                pred = [0, a, b, (a + b) >> 1, paeth(a, b, c)][f]
                out.append((v - pred) & 255)
            encoded.append(out)
            prev = row
        picture = self.path("filters.png")
        with open(picture, "wb") as fh:
            fh.write(png(4, 5, 2, encoded, [y % 5 for y in range(5)]))
        _, _, _, got = colour_sim.read_png(picture)
        self.assertEqual([bytes(r) for r in got], rows)

    def test_a_bad_file_is_named_with_the_fault_and_the_others_still_done(self):
        bad = self.path("bad.png")
        with open(bad, "wb") as f:
            f.write(b"not a picture")
        good = self.path("good.png")
        with open(good, "wb") as f:
            f.write(png(1, 1, 0, [bytes([200])]))
        cut = self.path("cut.png")
        with open(cut, "wb") as f:
            f.write(png(1, 1, 2, [bytes([1, 2, 3])])[:40])
        result = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "colour_sim.py"),
                                 bad, cut, good], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        lines = result.stderr.strip().splitlines()
        self.assertEqual(len(lines), 2, result.stderr)
        self.assertIn("bad.png: not a PNG file", lines[0])
        self.assertIn("cut.png:", lines[1])
        self.assertTrue(os.path.exists(self.path("good-tritanopia.png")))


if __name__ == "__main__":
    unittest.main()
