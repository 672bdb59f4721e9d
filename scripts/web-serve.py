#!/usr/bin/env python3
"""Serves the browser build's site (scripts/web-site.py) the way a production server should:
the pre-compressed .br or .gz copy when the browser accepts it (Content-Encoding, Vary), files
named by their content hash as immutable for a year, the page and the service worker as
no-cache (revalidated every time), and the right types (application/wasm lets the browser
compile the code while it downloads).

    web-serve.py DIR [--port N] [--bind ADDRESS]
"""
import argparse
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "bubblecomb-serve"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write("web-serve: %s %s\n" % (self.address_string(), fmt % args))

    def do_HEAD(self):
        self.respond(body=False)

    def do_GET(self):
        self.respond(body=True)

    def respond(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in path.split("/") if p]
        if any(p in (".", "..") or p.startswith(".") for p in parts):
            return self.fail(404)
        name = "/".join(parts) or "index.html"
        full = os.path.join(self.server.root, name)
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        if not os.path.isfile(full) or full.endswith((".br", ".gz")):
            return self.fail(404)
        ext = os.path.splitext(full)[1]
        accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        send, encoding = full, ""
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(full + suffix):
                send, encoding = full + suffix, enc
                break
        stat = os.stat(send)
        modified = email.utils.formatdate(os.stat(full).st_mtime, usegmt=True)
        tag = '"%x-%x%s"' % (int(os.stat(full).st_mtime), stat.st_size, encoding)
        fresh = self.headers.get("If-None-Match") == tag
        self.send_response(304 if fresh else 200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        if HASHED.search(full):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Length", "0" if fresh else str(stat.st_size))
        self.end_headers()
        if body and not fresh:
            with open(send, "rb") as f:
                while True:
                    chunk = f.read(64 * 1024)
                    if not chunk:
                        break
                    self.wfile.write(chunk)

    def fail(self, code):
        text = b"not found\n"
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("root")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--bind", default="127.0.0.1")
    o = ap.parse_args()
    if not os.path.isfile(os.path.join(o.root, "bubblecomb.html")):
        sys.exit(f"web-serve: {o.root} holds no site (scripts/web.sh builds it)")
    server = http.server.ThreadingHTTPServer((o.bind, o.port), Handler)
    server.root = os.path.abspath(o.root)
    server.daemon_threads = True
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
