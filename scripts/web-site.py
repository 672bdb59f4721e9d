#!/usr/bin/env python3
"""Lays out the browser build as a site to serve from any static server.

Every file but the entry page and the service worker is named by its content hash (served as
immutable), so that a browser never mixes the files of two builds; the service worker's cache
is named by the build. Each file that compresses gets .br and .gz copies beside it. The sprites
the menu does not show and the sounds go in packages of their own that the page fetches once
the first screen is up.

    web-site.py --build DIR --web DIR --favicon PNG --out DIR --late-sprites NAME=FILE... --late NAME=FILE...

--build holds emscripten's bubblecomb.{html,js,wasm,data}; --web the page's sources (sw.js,
manifest.webmanifest, icons/); --late-sprites and --late the asset names and files of the late
sprites and sounds.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What the service worker keeps for offline play: everything the game loads. The 512 px icons
# are for installing only (the browser fetches them itself).
ICONS = ["icon-192.png", "icon-512.png", "icon-maskable-192.png", "icon-maskable-512.png"]


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(data)}{ext}"


class Site:
    def __init__(self, out):
        self.out = out
        self.names = {}  # plain name -> hashed name

    def add(self, name, data):
        hashed = hashed_name(name, data)
        with open(os.path.join(self.out, hashed), "wb") as f:
            f.write(data)
        self.names[name] = hashed
        return hashed

    def write(self, name, data):
        with open(os.path.join(self.out, name), "wb") as f:
            f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def replace_once(text, old, new, what):
    if text.count(old) != 1:
        sys.exit(f"web-site: the page should hold {what} ({old!r}) once, it holds it {text.count(old)} times")
    return text.replace(old, new)


def late_package(pairs):
    """The late files as one blob and its index (asset name, start, end)."""
    blob = bytearray()
    index = []
    for pair in pairs:
        name, _, path = pair.partition("=")
        if not name or not path:
            sys.exit(f"web-site: --late wants NAME=FILE, not {pair!r}")
        data = read(path)
        index.append({"name": name, "start": len(blob), "end": len(blob) + len(data)})
        blob += data
    return bytes(blob), index


def compress(out):
    """.br and .gz beside every file that gets at least 2 % smaller."""
    if not shutil.which("brotli"):
        sys.exit("web-site: brotli is missing (apt-get install brotli)")
    for name in sorted(os.listdir(out)):
        if name.endswith((".br", ".gz")):
            continue
        path = os.path.join(out, name)
        raw = read(path)
        br = subprocess.run(["brotli", "-q", "11", "-c", path], check=True, capture_output=True).stdout
        gz = gzip.compress(raw, compresslevel=9, mtime=0)
        for data, ext in ((br, ".br"), (gz, ".gz")):
            if len(data) < len(raw) * 0.98:
                with open(path + ext, "wb") as f:
                    f.write(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", required=True)
    ap.add_argument("--web", required=True)
    ap.add_argument("--favicon", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--late", nargs="*", default=[])
    ap.add_argument("--late-sprites", nargs="*", default=[])
    o = ap.parse_args()

    shutil.rmtree(o.out, ignore_errors=True)
    os.makedirs(o.out)
    site = Site(o.out)
    for name in ("bubblecomb.js", "bubblecomb.wasm", "bubblecomb.data"):
        site.add(name, read(os.path.join(o.build, name)))
    site.add("favicon.png", read(o.favicon))
    for icon in ICONS:
        site.add(icon, read(os.path.join(o.web, "icons", icon)))
    # Fetched in this order once the menu is up: the sprites it does not show, then the sounds.
    late = []
    for name, pairs in (("bubblecomb-sprites.data", o.late_sprites), ("bubblecomb-sounds.data", o.late)):
        if pairs:
            blob, index = late_package(pairs)
            late.append({"url": site.add(name, blob), "files": index})

    manifest = json.loads(read(os.path.join(o.web, "manifest.webmanifest")))
    for icon in manifest.get("icons", []):
        icon["src"] = site.names[icon["src"]]
    site.add("manifest.webmanifest", json.dumps(manifest, indent=1).encode())

    # What the page's script needs: where each file went and how big it is (for an honest
    # progress bar), and the late package.
    sizes = {n: os.path.getsize(os.path.join(o.out, h)) for n, h in site.names.items()}
    facts = {
        "files": {n: site.names[n] for n in ("bubblecomb.wasm", "bubblecomb.data")},
        "sizes": {site.names[n]: sizes[n] for n in ("bubblecomb.wasm", "bubblecomb.data")},
        "late": late,
    }
    page = read(os.path.join(o.build, "bubblecomb.html")).decode()
    page = replace_once(page, 'src="bubblecomb.js"', f'src="{site.names["bubblecomb.js"]}"', "the game's script")
    page = page.replace('href="favicon.png"', f'href="{site.names["favicon.png"]}"')
    page = page.replace('src="favicon.png"', f'src="{site.names["favicon.png"]}"')
    page = replace_once(page, 'href="manifest.webmanifest"', f'href="{site.names["manifest.webmanifest"]}"', "the manifest link")
    # The two big downloads start with the page instead of after the script has run.
    preload = "\n".join(f'<link rel="preload" href="{site.names[n]}" as="fetch" type="application/octet-stream" crossorigin>'
                        for n in ("bubblecomb.wasm", "bubblecomb.data"))
    page = replace_once(page, "<!-- preload -->", preload, "the preload marker")
    page = replace_once(page, '<script id="bc-site" type="application/json">{}</script>',
                        f'<script id="bc-site" type="application/json">{json.dumps(facts)}</script>', "the site facts")
    build = digest(page.encode())
    page = page.replace("@BUILD@", build)
    page_bytes = page.encode()
    for name in ("bubblecomb.html", "index.html"):
        site.write(name, page_bytes)
    cached_page = site.add("bubblecomb.html", page_bytes)

    keep = [cached_page] + [site.names[n] for n in ("bubblecomb.js", "bubblecomb.wasm", "bubblecomb.data",
                                                     "favicon.png", "manifest.webmanifest",
                                                     "icon-192.png", "icon-maskable-192.png")] + [p["url"] for p in late]
    worker = read(os.path.join(o.web, "sw.js")).decode()
    worker = replace_once(worker, '"@BUILD@"', json.dumps(build), "the build's name")
    worker = replace_once(worker, '"@PAGE@"', json.dumps(cached_page), "the page's name")
    worker = replace_once(worker, '["@FILES@"]', json.dumps(keep), "the file list")
    site.write("sw.js", worker.encode())

    compress(o.out)
    print(f"web-site: build {build} in {o.out}")


if __name__ == "__main__":
    main()
