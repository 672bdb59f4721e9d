#!/usr/bin/env python3
"""Every character the game writes is one the page's fonts keep.

The browser build subsets its fonts to the ranges in src/platform/web/font-ranges.txt; a text
with a character outside them shows a box there (the level list's star did). This reads the
string literals of src/ (comments left out), decodes their escapes as the compiler does, and
names each character beyond ASCII that no range holds, with where it is.

    check_texts.py SOURCE_DIR
"""
import pathlib
import re
import sys


# Characters the game reads but never draws: the byte order mark a file may begin with.
NEVER_SHOWN = {"\ufeff"}


def ranges(path):
    out = []
    for line in path.read_text().splitlines():
        m = re.fullmatch(r"U\+([0-9A-Fa-f]+)(?:-([0-9A-Fa-f]+))?", line.strip())
        if m:
            out.append((int(m.group(1), 16), int(m.group(2) or m.group(1), 16)))
    return out


def literals(text):
    """(line, body) of each "..." literal outside comments and character literals."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            if text[max(0, i - 2):i].endswith("R"):  # raw strings: none carry texts here
                end = text.find(')"', i)
                i = n if end < 0 else end + 2
                continue
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            yield line, text[i + 1:j]
            i = j + 1
        else:
            i += 1


def decode(body):
    """The literal's bytes, or None when they are not UTF-8 text (binary data)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1:i + 2]
        if e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in ("u", "U"):
            width = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + width], 16)).encode("utf-8")
            i += 2 + width
        elif e.isdigit():
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out.append(ord("?"))
            i += 2
    try:
        return out.decode("utf-8")
    except UnicodeDecodeError:
        return None


def main():
    root = pathlib.Path(sys.argv[1])
    kept = ranges(root / "src/platform/web/font-ranges.txt")
    if not kept:
        print("no ranges read from font-ranges.txt")
        return 1
    seen, missing = set(), []
    for path in sorted(root.glob("src/**/*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for line, body in literals(text):
            decoded = decode(body)
            for ch in decoded or "":
                if ord(ch) < 0x80 or ch in NEVER_SHOWN:
                    continue
                seen.add(ch)
                if not any(lo <= ord(ch) <= hi for lo, hi in kept):
                    missing.append(f"{path.relative_to(root)}:{line}: U+{ord(ch):04X} {ch!r}")
    for m in missing:
        print(m)
    if not seen:
        print("no character beyond ASCII found in the game's texts: the reading is broken")
        return 1
    print(f"{len(seen)} characters beyond ASCII in the game's texts; {len(missing)} outside the fonts' ranges")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
