#!/usr/bin/python3
# Makes the built site deployable: the engine, its data and the page's scripts get names that carry
# a hash of their contents (so a server may let browsers keep them for ever, and a new build never
# meets an old file in a cache), the web app manifest and the service worker that keeps the issue
# readable offline are written, and every file that compresses is stored gzipped beside itself for
# servers that send precompressed files. The page's own names are written into the files that
# refer to them. Prints nothing; run by web.sh after the build has filled SITE.
#
#   tools/web/finish_site.py SITE ICON_DIR TITLE
import gzip
import hashlib
import json
import os
import re
import sys

SITE = os.path.abspath(sys.argv[1])
ICONS = os.path.abspath(sys.argv[2])
TITLE = sys.argv[3]
HASHED = ["korvane-data.bin", "korvane-engine.wasm", "korvane-engine.js", "korvane-sid.wasm", "korvane-audio.js", "korvane.js"]
COMPRESSED = (".html", ".js", ".wasm", ".bin", ".css", ".json", ".webmanifest", ".svg")


def read(name):
    with open(os.path.join(SITE, name), "rb") as f:
        return f.read()


def write(name, data):
    path = os.path.join(SITE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def hashed_name(name, data):
    stem, dot, ext = name.partition(".")
    return "%s.%s.%s" % (stem, hashlib.sha256(data).hexdigest()[:12], ext)


# Earlier builds' hashed files and compressed copies go first.
for folder, _, files in os.walk(SITE):
    for f in files:
        if f.endswith(".gz") or re.match(r"korvane[a-z-]*\.[0-9a-f]{12}\.", f):
            os.remove(os.path.join(folder, f))

# The scripts refer to the engine and the audio files, so those are named first and korvane.js,
# which names them, last; index.html and the service worker name korvane.js.
names = {}
for name in HASHED:
    data = read(name)
    for old, new in names.items():
        data = data.replace(("'%s'" % old).encode(), ("'%s'" % new).encode())
    names[name] = hashed_name(name, data)
    write(names[name], data)
    os.remove(os.path.join(SITE, name))

for size in (192, 512):
    write("icons/korvane-%d.png" % size, open(os.path.join(ICONS, "korvane-%d.png" % size), "rb").read())

manifest = {
    "name": TITLE,
    "short_name": "KORVANE",
    "start_url": "./index.html",
    "scope": "./",
    "display": "fullscreen",
    "background_color": "#000000",
    "theme_color": "#000000",
    "icons": [{"src": "icons/korvane-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png"} for s in (192, 512)],
}
write("manifest.webmanifest", json.dumps(manifest, indent=1).encode())

index = read("index.html").decode()
index = index.replace('src="korvane.js"', 'src="%s"' % names["korvane.js"])
write("index.html", index.encode())

# Everything the issue needs, for the service worker to keep: the page, its hashed files, the
# icons and the HTML edition.
kept = ["./", "index.html", "manifest.webmanifest"] + [names[n] for n in HASHED]
for folder, _, files in sorted(os.walk(SITE)):
    for f in sorted(files):
        rel = os.path.relpath(os.path.join(folder, f), SITE)
        if rel.startswith(("text/", "icons/")):
            kept.append(rel)
version = hashlib.sha256("\n".join(kept).encode() + read("index.html")).hexdigest()[:12]
worker = open(os.path.join(os.path.dirname(__file__), "..", "..", "src", "platform", "web", "shell",
                           "service-worker.js")).read()
worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(kept))
write("service-worker.js", worker.encode())

for folder, _, files in os.walk(SITE):
    for f in files:
        if f.endswith(COMPRESSED):
            path = os.path.join(folder, f)
            with open(path, "rb") as src:
                data = src.read()
            with open(path + ".gz", "wb") as out:
                out.write(gzip.compress(data, 9, mtime=0))
# What the tests look the hashed names up in, beside the site.
with open(os.path.join(SITE, "..", "site-files.json"), "w") as f:
    json.dump({"hashed": names}, f, indent=1)
