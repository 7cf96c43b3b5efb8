#!/usr/bin/env python3
"""Shows a screenshot as a player with colour blindness sees it.

Usage: scripts/colour_sim.py [--out DIR] [--only KIND] PICTURE.png ...

For every PNG given it writes NAME-deuteranopia.png, NAME-protanopia.png and
NAME-tritanopia.png (beside the picture, or into DIR): the picture as seen with no working
green, red or blue cones (full severity). Pure Python with zlib: it reads 8-bit RGB and RGBA
PNGs, grey ones too, without interlacing, which is what the game's screenshots are.

Each simulation is one 3x3 matrix applied in linear RGB. The matrices are worked out here
rather than copied: the colour is taken to cone responses (L, M, S), the missing cone's
response is replaced by the mix of the other two that a dichromat's eye would see (a plane
through black, white and one colour both kinds of eye see alike: blue for the red and green
losses, red for the blue loss), and taken back to RGB. Black and white stay as they are.
"""
import argparse
import os
import struct
import sys
import zlib

# Linear sRGB to cone responses (L, M, S).
RGB_TO_LMS = (
    (17.8824, 43.5161, 4.11935),
    (3.45565, 27.1554, 3.86714),
    (0.0299566, 0.184309, 1.46709),
)

KINDS = ("deuteranopia", "protanopia", "tritanopia")


def _mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def _apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def _inverse(m):
    (a, b, c), (d, e, f), (g, h, i) = m
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    return (
        ((e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det),
        ((f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det),
        ((d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det),
    )


def matrix(kind):
    """The linear-RGB matrix of one simulation."""
    lost, anchor = {
        "protanopia": (0, (0.0, 0.0, 1.0)),
        "deuteranopia": (1, (0.0, 0.0, 1.0)),
        "tritanopia": (2, (1.0, 0.0, 0.0)),
    }[kind]
    white = _apply(RGB_TO_LMS, (1.0, 1.0, 1.0))
    seen = _apply(RGB_TO_LMS, anchor)
    kept = [i for i in range(3) if i != lost]
    # The lost response as a * kept[0] + b * kept[1], exact for white and the anchor colour.
    p, q = kept
    det = white[p] * seen[q] - white[q] * seen[p]
    a = (white[lost] * seen[q] - white[q] * seen[lost]) / det
    b = (white[p] * seen[lost] - white[lost] * seen[p]) / det
    project = [[1.0 if i == j else 0.0 for j in range(3)] for i in range(3)]
    project[lost] = [0.0, 0.0, 0.0]
    project[lost][p] = a
    project[lost][q] = b
    return _mul(_inverse(RGB_TO_LMS), _mul(tuple(map(tuple, project)), RGB_TO_LMS))


def to_linear(byte):
    c = byte / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_byte(linear):
    linear = min(max(linear, 0.0), 1.0)
    c = linear * 12.92 if linear <= 0.0031308 else 1.055 * linear ** (1 / 2.4) - 0.055
    return int(round(c * 255))


def simulate(rgb, kind):
    """One colour (three bytes) as seen with `kind`."""
    lin = _apply(matrix(kind), tuple(to_linear(v) for v in rgb))
    return tuple(to_byte(v) for v in lin)


# --- PNG ---------------------------------------------------------------------------------------

class PngError(Exception):
    pass


def read_png(path):
    """(width, height, channels, rows of bytes) of an 8-bit grey, RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PngError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise PngError(f"{path}: chunk {kind.decode('latin-1')} at byte {pos} is cut short")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise PngError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise PngError(f"{path}: IHDR says depth {depth}, colour type {colour}, interlace "
                       f"{interlace}; only 8-bit grey, RGB and RGBA without interlace are read")
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        raise PngError(f"{path}: image data does not inflate: {e}") from None
    stride = width * channels
    if len(raw) < height * (stride + 1):
        raise PngError(f"{path}: image data holds {len(raw)} bytes, {height * (stride + 1)} needed")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        f = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if f == 1:
            for x in range(channels, stride):
                line[x] = (line[x] + line[x - channels]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for x in range(stride):
                left = line[x - channels] if x >= channels else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
        elif f == 4:
            for x in range(stride):
                a = line[x - channels] if x >= channels else 0
                b = prev[x]
                c = prev[x - channels] if x >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif f != 0:
            raise PngError(f"{path}: row {y} has filter {f}, which PNG does not define")
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    """Writes RGB rows (bytes, three a pixel) as a PNG."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def rgb_rows(channels, rows):
    """The rows as RGB, a grey picture's grey spread over three channels, alpha dropped."""
    if channels == 3:
        return rows
    out = []
    for line in rows:
        if channels == 4:
            rgb = bytearray(len(line) // 4 * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
        else:
            grey = line[0::channels]
            rgb = bytearray(len(grey) * 3)
            rgb[0::3] = rgb[1::3] = rgb[2::3] = grey
        out.append(rgb)
    return out


def simulate_rows(rows, kind):
    m = matrix(kind)
    linear = [to_linear(v) for v in range(256)]
    steps = 4096
    back = [to_byte(i / (steps - 1)) for i in range(steps)]
    seen = {}
    out = []
    for line in rows:
        result = bytearray(len(line))
        for x in range(0, len(line), 3):
            key = bytes(line[x:x + 3])
            got = seen.get(key)
            if got is None:
                r, g, b = linear[key[0]], linear[key[1]], linear[key[2]]
                got = bytes(
                    back[min(max(int((m[i][0] * r + m[i][1] * g + m[i][2] * b) * (steps - 1) + 0.5),
                                 0), steps - 1)] for i in range(3))
                seen[key] = got
            result[x:x + 3] = got
        out.append(result)
    return out


def main(argv):
    parser = argparse.ArgumentParser(description="Writes a screenshot as seen with deuteranopia, "
                                     "protanopia and tritanopia.")
    parser.add_argument("pictures", nargs="+", metavar="PICTURE.png")
    parser.add_argument("--out", help="folder for the pictures (default: beside each one)")
    parser.add_argument("--only", choices=KINDS, action="append",
                        help="just this simulation (may be given more than once)")
    args = parser.parse_args(argv)
    kinds = args.only or list(KINDS)
    if args.out:
        os.makedirs(args.out, exist_ok=True)
    status = 0
    for path in args.pictures:
        try:
            width, height, channels, rows = read_png(path)
        except (OSError, PngError) as e:
            print(f"colour_sim: {e}", file=sys.stderr)
            status = 1
            continue
        rows = rgb_rows(channels, rows)
        stem = os.path.splitext(os.path.basename(path))[0]
        folder = args.out or os.path.dirname(path) or "."
        for kind in kinds:
            target = os.path.join(folder, f"{stem}-{kind}.png")
            write_png(target, width, height, simulate_rows(rows, kind))
            print(target)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
