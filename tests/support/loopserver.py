#!/usr/bin/env python3
"""A web server on 127.0.0.1 with fixed answers, for the download tests.

Usage: loopserver.py FOLDER SECONDS

FOLDER/answers holds one line per path: the path, the status, whether the
length is announced (1 or 0), how many bytes of the body are sent before
the connection is closed (-1: all), milliseconds to pause after the
first half of the body, and the length to announce (-1: the body's); the
body of the n-th line (from 0) is FOLDER/n.body.
The server listens on a free port, writes it to FOLDER/port, appends each
path asked for to FOLDER/requests, suggests a file name of its own in every
answer, and ends by itself after SECONDS.
"""
import http.server
import os
import sys
import threading
import time

folder, seconds = sys.argv[1], float(sys.argv[2])
answers = {}
with open(os.path.join(folder, "answers")) as lines:
    for number, line in enumerate(lines):
        path, status, announce, cut, pause, claim = line.split()
        with open(os.path.join(folder, "%d.body" % number), "rb") as body:
            answers[path] = (int(status), announce == "1", int(cut), int(pause), int(claim), body.read())


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(folder, "requests"), "a") as log:
            log.write(self.path + "\n")
        status, announce, cut, pause, claim, body = answers.get(self.path, (404, True, -1, 0, -1, b"not here"))
        self.send_response(status)
        self.send_header("Content-Type", "application/zip")
        self.send_header("Content-Disposition", 'attachment; filename="../suggested.zip"')
        if announce:
            self.send_header("Content-Length", str(claim if claim >= 0 else len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        sent = body if cut < 0 else body[:cut]
        half = len(sent) // 2
        try:
            self.wfile.write(sent[:half])
            self.wfile.flush()
            time.sleep(pause / 1000.0)
            self.wfile.write(sent[half:])
            self.wfile.flush()
        except OSError:
            pass
        self.close_connection = True


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
port_file = os.path.join(folder, "port")
with open(port_file + ".part", "w") as out:
    out.write(str(server.server_address[1]))
os.rename(port_file + ".part", port_file)
threading.Timer(seconds, lambda: os._exit(0)).start()
server.serve_forever()
