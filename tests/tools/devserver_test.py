#!/usr/bin/env python3
"""The development server run as a designer runs it: a real process on a free loopback port."""

import calendar
import datetime
import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "devserver", "devserver.py")


class DevServer:
    def __init__(self, *flags):
        self.proc = subprocess.Popen([sys.executable, SERVER, "--port", "0", *flags],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline().strip()
        prefix = "devserver: serving "
        if not line.startswith(prefix):
            self.stop()
            raise AssertionError("unexpected first line: %r" % line)
        self.url = line[len(prefix):]

    def get(self, path):
        try:
            with urllib.request.urlopen(self.url + path, timeout=5) as r:
                return r.status, r.read()
        except urllib.error.HTTPError as e:
            return e.code, e.read()

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=5)
        self.proc.stdout.close()


class DevServerTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.levels = os.path.join(self.dir.name, "levels.json")
        with open(self.levels, "w") as f:
            f.write('{"link":{"info":{"contentID":[1]}}}')

    def tearDown(self):
        self.dir.cleanup()

    def serve(self, *flags):
        server = DevServer(*flags)
        self.addCleanup(server.stop)
        self.assertTrue(server.url.startswith("http://127.0.0.1:"), server.url)
        return server

    def test_level_file_is_read_again_on_every_request(self):
        server = self.serve("--levels", self.levels)
        self.assertEqual(server.get("/game.json"), (200, b'{"link":{"info":{"contentID":[1]}}}'))
        with open(self.levels, "w") as f:
            f.write('{"link":{"info":{"contentID":[1,2]}}}')
        self.assertEqual(server.get("/game.json"), (200, b'{"link":{"info":{"contentID":[1,2]}}}'))
        os.remove(self.levels)
        self.assertEqual(server.get("/game.json")[0], 404)
        self.assertEqual(server.get("/other")[0], 404)

    def test_a_level_file_over_the_limit_is_refused_saying_why(self):
        server = self.serve("--levels", self.levels, "--max-bytes", "20")
        status, body = server.get("/game.json")
        self.assertEqual(status, 413)
        self.assertEqual(body, b"the level file is 35 bytes, over the server's --max-bytes 20\n")
        with open(self.levels, "w") as f:
            f.write('{"link":{}}')
        self.assertEqual(server.get("/game.json"), (200, b'{"link":{}}'))

    def test_time_is_now_or_the_pretended_day(self):
        cases = [
            ((), 0),
            (("--days", "1"), 86400),
            (("--days", "-3"), -3 * 86400),
        ]
        for flags, shift in cases:
            with self.subTest(flags=flags):
                server = self.serve(*flags)
                before = int(time.time())
                status, body = server.get("/apps/time.php")
                after = int(time.time())
                self.assertEqual(status, 200)
                self.assertRegex(body.decode(), r"^\d+\n$")
                self.assertTrue(before + shift <= int(body) <= after + shift, (body, before, shift))

        server = self.serve("--date", "2030-02-28")
        status, body = server.get("/apps/time.php")
        day = datetime.datetime.fromtimestamp(int(body), datetime.timezone.utc).date()
        self.assertEqual(day, datetime.date(2030, 2, 28))
        midnight = calendar.timegm(datetime.date(2030, 2, 28).timetuple())
        drift = (int(body) - midnight) - int(time.time()) % 86400
        self.assertLess(min(abs(drift), 86400 - abs(drift)), 5, "the time of day stays the real one")

    def test_without_a_level_file_only_the_time_is_served(self):
        server = self.serve()
        self.assertEqual(server.get("/game.json")[0], 404)
        self.assertEqual(server.get("/apps/time.php")[0], 200)

    def test_a_port_in_use_is_reported(self):
        server = self.serve()
        port = server.url.rsplit(":", 1)[1]
        r = subprocess.run([sys.executable, SERVER, "--port", port], capture_output=True, text=True, timeout=10)
        self.assertEqual(r.returncode, 1)
        self.assertIn("cannot listen", r.stderr)


if __name__ == "__main__":
    unittest.main()
