#!/usr/bin/python3
# Serves the built site as a deployment should: files whose names carry a content hash are sent as
# immutable for a year, everything else (index.html, the service worker, the manifest, the HTML
# edition) is revalidated on every visit; a file stored gzipped beside itself is sent so to a
# browser that accepts it; folders are never listed; the types are the ones browsers insist on.
#
#   tools/web/serve.py SITE PORT [HOST]
import email.utils
import http.server
import os
import re
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".css": "text/css", ".json": "application/json", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".ico": "image/x-icon", ".svg": "image/svg+xml"}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def type_of(self, path):
        return TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                self.send_response(301)
                self.send_header("Location", self.path.split("?")[0] + "/")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith(".gz"):
            self.send_error(404, "Not Found")  # no listing, and no compressed copy by its own name
            return None
        modified = int(os.stat(path).st_mtime)
        since = self.headers.get("If-Modified-Since")
        try:
            unchanged = since is not None and email.utils.parsedate_to_datetime(since).timestamp() >= modified
        except (TypeError, ValueError):
            unchanged = False
        if unchanged:
            self.send_response(304)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return None
        encoded = path + ".gz"
        gzip_ok = "gzip" in self.headers.get("Accept-Encoding", "")
        sent = encoded if gzip_ok and os.path.isfile(encoded) else path
        f = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.type_of(path))
        if sent == encoded:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Last-Modified", email.utils.formatdate(modified, usegmt=True))
        if HASHED.search(path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        return f


def serve(site, port, host="127.0.0.1"):
    handler = lambda *a, **k: SiteHandler(*a, directory=site, **k)
    return http.server.ThreadingHTTPServer((host, port), handler)


if __name__ == "__main__":
    server = serve(os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1")
    server.serve_forever()
