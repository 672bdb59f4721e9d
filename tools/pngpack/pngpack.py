#!/usr/bin/env python3
"""Recompresses PNG files losslessly and proves it: every file is re-encoded with zopflipng
(which also drops an alpha channel that is opaque everywhere and picks the smallest colour
type), both versions are decoded here to 8-bit RGBA, and the new file replaces the old one only
when every pixel is the same and it is smaller. A file that differs is left alone and reported.

    tools/pngpack/pngpack.py FILE_OR_DIR...      pack in place (folders: every *.png in them)
    tools/pngpack/pngpack.py --same A.png B.png  exit 0 when the two decode to the same pixels

Needs zopflipng (Debian's zopfli package) for packing; --same needs nothing but Python.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # samples a pixel, by colour type


class PngError(Exception):
    pass


def chunks(data):
    if data[:8] != SIGNATURE:
        raise PngError("not a PNG file")
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise PngError("a chunk runs past the end of the file")
        yield kind, body
        pos += 12 + length
        if kind == b"IEND":
            return
    raise PngError("no IEND chunk")


def unfilter(raw, height, stride, bpp):
    """The scanlines without their filters (PNG filter types 0-4)."""
    out = bytearray(height * stride)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise PngError(f"unknown filter type {kind}")
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def samples(line, depth, count):
    """The first `count` samples of an unfiltered scanline, as integers."""
    if depth == 8:
        return line[:count]
    if depth == 16:
        return [(line[2 * i] << 8) | line[2 * i + 1] for i in range(count)]
    per = 8 // depth
    mask = (1 << depth) - 1
    return [(line[i // per] >> (8 - depth * (i % per + 1))) & mask for i in range(count)]


def decode(data):
    """(width, height, RGBA bytes) of a non-interlaced PNG, the way the game reads it."""
    header = palette = trns = None
    idat = bytearray()
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
    if not header:
        raise PngError("no IHDR chunk")
    width, height, depth, ctype, _, _, interlace = header
    if interlace:
        raise PngError("interlaced PNGs are not compared")  # zopflipng never writes them
    if ctype not in CHANNELS:
        raise PngError(f"unknown colour type {ctype}")
    bits = depth * CHANNELS[ctype]
    stride = (width * bits + 7) // 8
    rows = unfilter(zlib.decompress(bytes(idat)), height, stride, max(1, bits // 8))
    scale = (lambda v: v * 255 // ((1 << depth) - 1)) if depth < 8 else (lambda v: v >> 8) if depth == 16 else None
    key = struct.unpack(">" + "H" * (len(trns) // 2), trns) if trns and ctype in (0, 2) else None
    out = bytearray()
    for y in range(height):
        s = samples(rows[y * stride:(y + 1) * stride], depth, width * CHANNELS[ctype])
        for x in range(width):
            px = s[x * CHANNELS[ctype]:(x + 1) * CHANNELS[ctype]]
            if ctype == 3:
                i = px[0]
                rgba = (*palette[3 * i:3 * i + 3], trns[i] if trns and i < len(trns) else 255)
            else:
                transparent = key is not None and tuple(px) == key[:len(px)]
                v = [scale(c) for c in px] if scale else list(px)
                if ctype == 0:
                    rgba = (v[0], v[0], v[0], 0 if transparent else 255)
                elif ctype == 4:
                    rgba = (v[0], v[0], v[0], v[1])
                elif ctype == 2:
                    rgba = (*v, 0 if transparent else 255)
                else:
                    rgba = tuple(v)
            out += bytes(rgba)
    return width, height, bytes(out)


def same_pixels(a, b):
    return decode(a) == decode(b)


def pack(path):
    """Returns (bytes before, bytes after, what happened)."""
    with open(path, "rb") as f:
        before = f.read()
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "packed.png")
        # --lossy_transparent would change the colour under transparent pixels, which the
        # game's linear filtering blends in at sprite edges: keep it off.
        run = subprocess.run(["zopflipng", "-y", path, out], capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(out):
            return len(before), len(before), "zopflipng failed: " + run.stderr.strip()
        with open(out, "rb") as f:
            after = f.read()
    if len(after) >= len(before):
        return len(before), len(before), "already small"
    if not same_pixels(before, after):
        return len(before), len(before), "NOT THE SAME PIXELS: kept the original"
    tmp_path = path + ".packing"
    with open(tmp_path, "wb") as f:
        f.write(after)
    os.replace(tmp_path, path)
    return len(before), len(after), "packed"


def main(argv):
    if len(argv) == 3 and argv[0] == "--same":
        try:
            with open(argv[1], "rb") as a, open(argv[2], "rb") as b:
                same = same_pixels(a.read(), b.read())
        except (OSError, PngError, zlib.error) as e:
            print(f"pngpack: {e}", file=sys.stderr)
            return 2
        print("pngpack: the same pixels" if same else "pngpack: the pixels differ")
        return 0 if same else 1
    if not argv or argv[0].startswith("-"):
        print(__doc__.strip(), file=sys.stderr)
        return 0 if argv and argv[0] in ("-h", "--help") else 2
    if not shutil.which("zopflipng"):
        print("pngpack: zopflipng is missing (apt-get install zopfli)", file=sys.stderr)
        return 2
    files = []
    for arg in argv:
        if os.path.isdir(arg):
            files += sorted(os.path.join(arg, n) for n in os.listdir(arg) if n.endswith(".png"))
        elif os.path.isfile(arg):
            files.append(arg)
        else:
            print(f"pngpack: no such file or folder: {arg}", file=sys.stderr)
            return 2
    failed = 0
    total_before = total_after = 0

    def one(path):
        try:
            return path, pack(path)
        except (OSError, PngError, zlib.error) as e:
            return path, (0, 0, f"cannot read: {e}")

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, (before, after, what) in pool.map(one, files):
            total_before += before
            total_after += after
            failed += what.startswith(("NOT", "cannot", "zopflipng failed"))
            print(f"  {path}: {before} -> {after} bytes ({what})")
    print(f"pngpack: {len(files)} files, {total_before} -> {total_after} bytes")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
