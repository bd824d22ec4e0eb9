#!/usr/bin/env python3
"""Tarnwick's development server: the level data for the online fetch and the time for the daily bonus.

GET /game.json      the level file given by --levels, read again on every request (plain JSON, as the
                    level editor saves it), so a save in the editor shows up at the next fetch
GET /apps/time.php  the current time as decimal seconds since 1970-01-01 UTC; --date or --days
                    pretend another day (the time of day stays the real one)

It listens on 127.0.0.1 unless --host says otherwise; --port 0 picks a free port. The first line on
standard output names the address, e.g. "devserver: serving http://127.0.0.1:8000". A level file
larger than --max-bytes (default 8 MiB, what the game takes from the network) is refused with
status 413 and a line saying its size and the limit, which the game shows under "Failed!".
"""

import argparse
import calendar
import datetime
import http.server
import os
import sys
import time

DEFAULT_MAX_BYTES = 8 << 20  # the game's own limit on a body from the network


def pretend_now(date, days):
    """The time to answer: now, moved to `date` (a datetime.date) and then by `days` whole days."""
    now = int(time.time())
    if date is not None:
        midnight = calendar.timegm(date.timetuple())
        now = midnight + now % 86400
    return now + days * 86400


def make_handler(levels_path, date, days, max_bytes=DEFAULT_MAX_BYTES):
    class Handler(http.server.BaseHTTPRequestHandler):
        server_version = "TarnwickDevServer/1"

        def do_GET(self):
            path = self.path.split("?", 1)[0]
            if path == "/game.json":
                self.send_levels()
            elif path == "/apps/time.php":
                self.reply(200, "text/plain", b"%d\n" % pretend_now(date, days))
            else:
                self.reply(404, "text/plain", b"not here: /game.json and /apps/time.php only\n")

        def send_levels(self):
            if not levels_path:
                self.reply(404, "text/plain", b"no level file: start the server with --levels FILE\n")
                return
            try:
                size = os.path.getsize(levels_path)
                with open(levels_path, "rb") as f:
                    body = f.read(max_bytes + 1)
            except OSError as e:
                self.log_message("cannot read %s: %s", levels_path, e.strerror)
                self.reply(404, "text/plain", b"the level file cannot be read\n")
                return
            if len(body) > max_bytes:
                why = "the level file is %d bytes, over the server's --max-bytes %d" % (size, max_bytes)
                self.log_message("refused %s: %s", levels_path, why)
                self.reply(413, "text/plain", (why + "\n").encode())
                return
            self.reply(200, "application/json", body)

        def reply(self, status, kind, body):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            # The browser version fetches from the page's own origin, not this one.
            self.send_header("Access-Control-Allow-Origin", "*")
            self.end_headers()
            self.wfile.write(body)

    return Handler


def parse_args(argv):
    p = argparse.ArgumentParser(description="Serves /game.json and /apps/time.php for Tarnwick.")
    p.add_argument("--levels", metavar="FILE", help="plain level file served as /game.json")
    p.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    p.add_argument("--port", type=int, default=8000, help="port (default 8000; 0 picks a free one)")
    p.add_argument("--date", type=datetime.date.fromisoformat, metavar="YYYY-MM-DD",
                   help="pretend today is this date (UTC) in /apps/time.php")
    p.add_argument("--days", type=int, default=0, metavar="N",
                   help="pretend N days later (negative: earlier) in /apps/time.php")
    p.add_argument("--max-bytes", type=int, default=DEFAULT_MAX_BYTES, metavar="N",
                   help="refuse a level file larger than N bytes with status 413 (default %d, the "
                        "game's own limit)" % DEFAULT_MAX_BYTES)
    return p.parse_args(argv)


def main(argv):
    args = parse_args(argv)
    if args.max_bytes < 1:
        print("devserver: --max-bytes must be at least 1", file=sys.stderr)
        return 2
    handler = make_handler(args.levels, args.date, args.days, args.max_bytes)
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as e:
        print("devserver: cannot listen on %s:%d: %s" % (args.host, args.port, e.strerror), file=sys.stderr)
        return 1
    server.daemon_threads = True
    host, port = server.server_address[:2]
    print("devserver: serving http://%s:%d" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
