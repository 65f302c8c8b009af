#!/usr/bin/env bash
# Builds the web edition into build-web/site/ and serves it on 127.0.0.1.
#
#   ./web.sh             build, then serve on port 8027 (KORVANE_WEB_PORT to change it)
#   ./web.sh --build     build only
#   ./web.sh --help      this text
#
# The site: index.html (the engine on a canvas), korvane.js (the page's script), korvane-audio.js
# (its audio worklet), korvane-engine.js/.wasm (the engine, with what the intro needs),
# korvane-data.bin (the reader's data: the pages, the background, the reader's font and the
# modules, fetched while the intro runs), korvane-sid.wasm (the SID emulation the worklet runs) and
# text/ (the issue as HTML). libxmp and libsidplayfp are built for
# WebAssembly from Debian's source packages once and kept in build-web/libxmp/ and
# build-web/libsidplayfp/.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
serve=1
case "$*" in
  "") ;;
  --build) serve=0 ;;
  -h | --help) sed -n '2,/^$/s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "web.sh: unknown argument(s) '$*' (./web.sh builds and serves, ./web.sh --build only builds)" >&2; exit 2 ;;
esac
export NODE_PATH=/usr/share/nodejs
scripts/install-packages.sh scripts/packages.txt scripts/web-packages.txt

# The desktop build's host tools: the issue compiler and the HTML edition writer.
scripts/configure.sh
cmake --build build -j "$(nproc)" --target korvane-issue-compiler korvane-web-tools korvane-icon >/dev/null

out=build-web
site=$out/site
rm -rf "$site/audio"
mkdir -p "$site/text"
tools/web/build-library.sh libxmp "$out/libxmp"
tools/web/build-library.sh libsidplayfp "$out/libsidplayfp"
if [[ ! -f "$out/engine/CMakeCache.txt" ]] || ! grep -q "^KORVANE_LIBSIDPLAYFP:PATH=/" "$out/engine/CMakeCache.txt"; then
  emcmake cmake -S tools/web -B "$out/engine" -DCMAKE_BUILD_TYPE=Release \
    -DKORVANE_HOST_BIN="$root/build" -DKORVANE_LIBXMP="$root/$out/libxmp/install" \
    -DKORVANE_LIBSIDPLAYFP="$root/$out/libsidplayfp/install" \
    >"$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; rm -rf "$out/engine"; exit 1; }
fi
cmake --build "$out/engine" -j "$(nproc)" >/dev/null
rm -f "$site"/korvane*.js "$site"/korvane*.wasm "$site"/korvane*.bin
cp "$out/engine/korvane-engine.js" "$out/engine/korvane-engine.wasm" "$out/engine/korvane-sid.wasm" "$out/engine/korvane-data.bin" \
  src/platform/web/shell/korvane.js src/platform/web/shell/korvane-audio.js "$site/"

# index.html (from its template) and the issue as HTML.
build/korvane-web-html src/platform/web/shell/index.html "$site"
# The engine's and the reader's data's sizes, for the progress line while they download.
sed -i -e "s/@ENGINE_BYTES@/$(stat -c %s "$site/korvane-engine.wasm")/" \
  -e "s/@READER_BYTES@/$(stat -c %s "$site/korvane-data.bin")/" "$site/index.html"
# Hashed names, the manifest and its icons, the service worker, the gzipped copies.
mkdir -p "$out/icons"
build/korvane-icon "$out/icons" 192 512
tools/web/finish_site.py "$site" "$out/icons" "$(sed -n 's:.*<title>\(.*\)</title>.*:\1:p' "$site/index.html")"

if [[ $serve == 0 ]]; then exit 0; fi
port=${KORVANE_WEB_PORT:-8027}
echo "KORVANE web edition: http://127.0.0.1:$port/ (Ctrl+C stops)"
cd "$site"
exec /usr/bin/python3 "$root/tools/web/serve.py" . "$port"
