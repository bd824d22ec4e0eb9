#!/usr/bin/env python3
"""Serves the web build's page on 127.0.0.1 and prints its address.

usage: serve.py FOLDER [--port N]   (port 0 picks a free one; the address is printed either way)
"""
import argparse
import functools
import gzip
import http.server
import os
import re
import sys
import threading

# index.<hash>.wasm, icon-192.<hash>.png: web/package.py's versioned names.
HASHED = re.compile(r"^[\w-]+\.[0-9a-f]{12}\.\w+$")

# Packed once per file version: the page's code and resources travel compressed.
_packed = {}
_packed_lock = threading.Lock()


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
    }

    def do_GET(self):
        path = self.translate_path(self.path)
        if "gzip" in self.headers.get("Accept-Encoding", "") and path.endswith((".wasm", ".data", ".js", ".html", ".webmanifest")) \
                and os.path.isfile(path):
            stat = os.stat(path)
            key = (path, stat.st_mtime_ns, stat.st_size)
            with _packed_lock:
                body = _packed.get(key)
                if body is None:
                    with open(path, "rb") as f:
                        body = gzip.compress(f.read(), 6)
                    _packed[key] = body
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def end_headers(self):
        # What a static host is told to send: files with a content hash in their name never change
        # (kept a year, never asked again); the page, its manifest and its service worker are
        # asked again each time, so a new build is found at once.
        name = os.path.basename(self.path.split("?", 1)[0])
        if HASHED.match(name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def log_message(self, fmt, *args):
        if "--quiet" not in sys.argv:
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    handler = functools.partial(PageHandler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print("Tarnwick is served at http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
