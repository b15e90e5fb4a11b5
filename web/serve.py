#!/usr/bin/env python3
"""Serves the web site (build/web/site) on the loopback interface, as a
static host should: a file's brotli or gzip copy made at site build (FILE.br,
FILE.gz) when the browser accepts it, with its Content-Encoding and
Vary: Accept-Encoding; every file revalidated by its ETag (the site's names
carry no content hash, so none may be kept unasked; the service worker keeps
the site for offline use). Prints "serving http://127.0.0.1:PORT/" once
listening; --port 0 takes a free port."""

import argparse
import email.utils
import http.server
import mimetypes
import os
import sys
import urllib.parse
from pathlib import Path

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm", ".svg": "image/svg+xml", ".woff2": "font/woff2",
    ".json": "application/json", ".tsv": "text/plain; charset=utf-8", ".opus": "audio/ogg", ".m4a": "audio/mp4",
    ".png": "image/png", ".webmanifest": "application/manifest+json",
}
# Preferred first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header: str):
    """The encodings the Accept-Encoding header allows (q above 0)."""
    names = set()
    for part in header.split(","):
        fields = part.strip().split(";")
        name = fields[0].strip().lower()
        q = 1.0
        for field in fields[1:]:
            key, _, value = field.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            names.add(name)
    return names


class SiteHandler(http.server.BaseHTTPRequestHandler):
    root: Path = Path(".")
    protocol_version = "HTTP/1.1"
    # Headers and a small body go out at once, not held for the peer's delayed ACK.
    disable_nagle_algorithm = True

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        target = (self.root / path.lstrip("/")).resolve()
        if target != self.root and self.root not in target.parents:
            return None
        if target.is_dir():
            target = target / "index.html"
        # The compressed copies are served only in place of their file.
        if target.suffix in (".br", ".gz") or not target.is_file():
            return None
        return target

    def do_HEAD(self):
        self.respond(send_body=False)

    def do_GET(self):
        self.respond(send_body=True)

    def respond(self, send_body: bool):
        target = self.resolve()
        if target is None:
            self.send_error(404)
            return
        body_file, encoding = target, None
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        for name, suffix in ENCODINGS:
            copy = target.with_name(target.name + suffix)
            if name in allowed and copy.is_file():
                body_file, encoding = copy, name
                break
        stat = body_file.stat()
        etag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-" + encoding if encoding else "")
        self.send_response(304 if self.headers.get("If-None-Match") == etag else 200)
        self.send_header("Content-Type", TYPES.get(target.suffix) or mimetypes.guess_type(target.name)[0]
                         or "application/octet-stream")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if self.headers.get("If-None-Match") == etag:
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if send_body:
            try:
                with open(body_file, "rb") as body:
                    while chunk := body.read(64 * 1024):
                        self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError):
                # The browser went on without the rest (a page closed, a fetch aborted).
                self.close_connection = True

    def log_message(self, format, *args):
        if os.environ.get("WS_SERVE_QUIET") != "1":
            super().log_message(format, *args)


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that drops a connection it no longer needs is no fault.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--directory", required=True, type=Path)
    parser.add_argument("--port", type=int, default=8016)
    args = parser.parse_args()
    SiteHandler.root = args.directory.resolve()
    server = SiteServer(("127.0.0.1", args.port), SiteHandler)
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
