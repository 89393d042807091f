#!/usr/bin/env python3
"""Loopback servers for the consent tests: good pages, a page redirect, an HTTP redirect loop, a
3 MiB body, a trickling server, one that never answers, an https server with an untrusted
self-signed certificate (made now, thrown away on exit) and a page of the wrong shape.

Prints one JSON line with the ports, then serves until stdin closes or it is killed."""
import http.server
import json
import os
import socket
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time

ASSETS = sys.argv[1] if len(sys.argv) > 1 else "assets"
STYLE = '<style type="text/css">.c1{font-weight:700}</style>'


def page(div_id, paragraphs):
    return ('<html><body><div id="%s">%s%s</div></body></html>' % (div_id, STYLE, "".join(paragraphs))).encode()


PAGES = {
    "/redirect.html": lambda port: page("contents", [
        '<p><span><a href="http://127.0.0.1:%d/target.html">moved</a></span></p>' % port,
        '<p><span>B</span></p>']),
    "/target.html": lambda port: page("B", ['<p><span class="c1">Moved header</span></p>',
                                            '<p><span>Moved text</span></p>']),
    "/self.html": lambda port: page("contents", [
        '<p><span><a href="http://127.0.0.1:%d/self.html">again</a></span></p>' % port]),
    "/to-file.html": lambda port: page("contents", [
        '<p><span><a href="file:///etc/passwd">moved</a></span></p>']),
    "/wrong.html": lambda port: b'<html><body><div id="contents"><p>no style sheet</p></div></body></html>',
    "/empty.html": lambda port: page("contents", ['<p><span></span></p>', '<p><span>no header</span></p>']),
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, status=200, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        port = self.server.server_address[1]
        path = self.path
        if path in ("/en.html", "/ru.html", "/zh.html"):
            with open(os.path.join(ASSETS, "policy", path[1:]), "rb") as f:
                return self.send_body(f.read())
        if path in PAGES:
            return self.send_body(PAGES[path](HTTP_PORT))
        if path == "/loop":
            return self.send_body(b"", 302, [("Location", "/loop")])
        if path == "/to-http":
            return self.send_body(b"", 302, [("Location", "http://127.0.0.1:%d/en.html" % HTTP_PORT)])
        if path == "/big":
            body = b"x" * (3 * 1024 * 1024)
            # Sent without a length, so that only the running count can stop it.
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            try:
                self.wfile.write(body)
            except OSError:
                pass
            self.close_connection = True
            return
        if path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            try:
                for _ in range(100000):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass
            return
        self.send_body(b"not here", 404)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def silent_server():
    """Accepts connections and never answers."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    held = []

    def run():
        while True:
            conn, _ = s.accept()
            held.append(conn)
    threading.Thread(target=run, daemon=True).start()
    return s.getsockname()[1]


def main():
    global HTTP_PORT
    httpd = Server(("127.0.0.1", 0), Handler)
    HTTP_PORT = httpd.server_address[1]
    threading.Thread(target=httpd.serve_forever, daemon=True).start()

    tmp = tempfile.mkdtemp(prefix="tenring-cert-")
    cert, key = os.path.join(tmp, "cert.pem"), os.path.join(tmp, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    httpsd = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    httpsd.socket = context.wrap_socket(httpsd.socket, server_side=True)
    threading.Thread(target=httpsd.serve_forever, daemon=True).start()

    print(json.dumps({"http": HTTP_PORT, "https": httpsd.server_address[1], "silent": silent_server(),
                      "cert": cert}), flush=True)
    try:
        sys.stdin.read()  # the tests close it (or kill us) when they are done
    finally:
        for f in (cert, key):
            os.remove(f)
        os.rmdir(tmp)


if __name__ == "__main__":
    main()
