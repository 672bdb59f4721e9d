#!/usr/bin/env python3
"""Writes the stand-in of a picture that the browser brings after the first screen: a PNG of
the same size, transparent everywhere, of a few hundred bytes (1-bit grey with a transparent
key). The game loads a sprite's size from it at once and its pixels once the real file is there.

    tools/pngpack/standin.py IN.png OUT.png
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngpack  # noqa: E402
from dither import chunk  # noqa: E402


def standin(width, height):
    row = b"\0" * (1 + (width + 7) // 8)
    return (pngpack.SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)) +
            chunk(b"tRNS", struct.pack(">H", 0)) + chunk(b"IDAT", zlib.compress(row * height, 9)) +
            chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[0], "rb") as f:
        data = f.read()
    kinds = dict(pngpack.chunks(data))
    if b"IHDR" not in kinds:
        sys.exit(f"standin: {argv[0]} has no IHDR chunk")
    width, height = struct.unpack(">II", kinds[b"IHDR"][:8])
    out = standin(width, height)
    w, h, rgba = pngpack.decode(out)
    if (w, h) != (width, height) or any(rgba[3::4]):
        sys.exit("standin: the stand-in is not a transparent picture of the same size")
    with open(argv[1], "wb") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
