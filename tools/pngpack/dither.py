#!/usr/bin/env python3
"""Stores a dithered opaque picture the way the game's decoder can restore it exactly: the art
tool's noise (tools/artgen, dither()) taken back out, the rest packed with zopflipng, and the
seed and strength in a `diTH` chunk (the decoder adds the noise again: src/platform/image/
Dither.h). The result is checked here, pixel by pixel, against the original; when it is not
smaller, or zopflipng is missing, the original is copied as it is.

    tools/pngpack/dither.py --seed N --amount A IN.png OUT.png
"""
import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngpack  # noqa: E402

MASK = (1 << 64) - 1


def noise(count, seed, amount):
    """The art tool's triangular offsets, one a pixel, from its xorshift64* generator."""
    s = seed or 0x9E3779B97F4A7C15
    out = []
    for _ in range(count):
        u = []
        for _ in range(2):
            s ^= s >> 12
            s ^= (s << 25) & MASK
            s ^= s >> 27
            u.append((((s * 0x2545F4914F6CDD1D) & MASK) >> 11) / 9007199254740992.0)
        out.append((u[0] + u[1] - 1.0) * amount)
    return out


def lround(v):
    """C's lround: halves away from zero."""
    if v < 0:
        return -lround(-v)
    f = math.floor(v)
    return int(f) + (1 if v - f >= 0.5 else 0)


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else v


def each_opaque(rgba, offsets, change):
    """`rgba` with change(value, offset) applied to the colour of every opaque pixel."""
    out = bytearray(rgba)
    for i, n in enumerate(offsets):
        p = 4 * i
        if out[p + 3] == 255:
            for c in range(3):
                out[p + c] = change(out[p + c], n)
    return bytes(out)


def add_noise(rgba, offsets):
    return each_opaque(rgba, offsets, lambda v, n: clamp(lround(v + n)))


def remove_noise(rgba, offsets):
    """A picture that add_noise turns back into `rgba` (exactly so where it is opaque)."""
    return each_opaque(rgba, offsets, lambda v, n: clamp(v - lround(n)))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def encode_rgb(width, height, rgba):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        line = rgba[y * width * 4:(y + 1) * width * 4]
        for x in range(width):
            rows += line[4 * x:4 * x + 3]
    return (pngpack.SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def with_note(png, seed, amount_milli):
    """The note goes right after IHDR (the decoder looks for it before the pixels)."""
    end_of_ihdr = 8 + 12 + struct.unpack(">I", png[8:12])[0]
    note = chunk(b"diTH", struct.pack(">QI", seed, amount_milli))
    return png[:end_of_ihdr] + note + png[end_of_ihdr:]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    ap.add_argument("--seed", type=lambda s: int(s, 0), required=True)
    ap.add_argument("--amount", type=float, required=True)
    ap.add_argument("input")
    ap.add_argument("output")
    a = ap.parse_args(argv)
    amount_milli = round(a.amount * 1000)
    with open(a.input, "rb") as f:
        original = f.read()
    width, height, rgba = pngpack.decode(original)
    offsets = noise(width * height, a.seed, amount_milli / 1000.0)
    smooth = remove_noise(rgba, offsets)
    result = original
    why = "zopflipng is missing"
    if shutil.which("zopflipng"):
        with tempfile.TemporaryDirectory() as tmp:
            plain, packed = os.path.join(tmp, "plain.png"), os.path.join(tmp, "packed.png")
            with open(plain, "wb") as f:
                f.write(encode_rgb(width, height, smooth))
            run = subprocess.run(["zopflipng", "-y", plain, packed], capture_output=True, text=True)
            if run.returncode == 0 and os.path.exists(packed):
                with open(packed, "rb") as f:
                    candidate = with_note(f.read(), a.seed, amount_milli)
                w, h, back = pngpack.decode(candidate)
                if (w, h) != (width, height) or add_noise(back, offsets) != rgba:
                    sys.exit(f"dither: {a.input} does not come back to the same pixels with its noise added")
                if len(candidate) < len(original):
                    result, why = candidate, "without its noise"
                else:
                    why = "no smaller without its noise"
            else:
                why = "zopflipng failed: " + run.stderr.strip()
    with open(a.output + ".tmp", "wb") as f:
        f.write(result)
    os.replace(a.output + ".tmp", a.output)
    print(f"dither: {os.path.basename(a.input)} {len(original)} -> {len(result)} bytes ({why})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
