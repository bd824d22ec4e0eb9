#!/usr/bin/env python3
"""Serves the web build's page on 127.0.0.1 and prints its address.

usage: serve.py FOLDER [--port N]   (port 0 picks a free one; the address is printed either way)
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import threading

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
    }

    def do_GET(self):
        path = self.translate_path(self.path)
        if "gzip" in self.headers.get("Accept-Encoding", "") and path.endswith((".wasm", ".data", ".js")) \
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
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def end_headers(self):
        # A fresh build is always fetched again; the page may be opened from another origin's frame.
        self.send_header("Cache-Control", "no-store")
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
