#!/usr/bin/env bash
# Builds the web edition into build-web/site/ and serves it on 127.0.0.1.
#
#   ./web.sh             build, then serve on port 8027 (KORVANE_WEB_PORT to change it)
#   ./web.sh --build     build only
#   ./web.sh --help      this text
#
# The site: index.html (the engine on a canvas), korvane-engine.js/.wasm, audio/ (the intro tune
# rendered by the desktop's SID player, as Ogg Opus) and text/ (the issue as HTML). libxmp is
# built for WebAssembly from Debian's source package once and kept in build-web/libxmp/.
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

# The desktop build's host tools: the issue compiler, the SID renderer, the HTML edition writer.
scripts/configure.sh
cmake --build build -j "$(nproc)" --target korvane-issue-compiler korvane-web-tools >/dev/null

out=build-web
site=$out/site
mkdir -p "$site/audio" "$site/text"
tools/web/build-libxmp.sh "$out/libxmp"
if [[ ! -f "$out/engine/CMakeCache.txt" ]]; then
  emcmake cmake -S tools/web -B "$out/engine" -DCMAKE_BUILD_TYPE=Release \
    -DKORVANE_HOST_BIN="$root/build" -DKORVANE_LIBXMP="$root/$out/libxmp/install" \
    >"$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; rm -rf "$out/engine"; exit 1; }
fi
cmake --build "$out/engine" -j "$(nproc)" >/dev/null
cp "$out/engine/korvane-engine.js" "$out/engine/korvane-engine.wasm" src/platform/web/shell/korvane.js "$site/"

# The intro tune, rendered and encoded once per change of the tune.
mkdir -p "$out/sid"
build/korvane-web-audio sid "$out/sid"
if [[ ! -f "$site/audio/intro-sid.opus" || "$out/sid/intro-sid.wav" -nt "$site/audio/intro-sid.opus" ]]; then
  opusenc --quiet --bitrate 96 "$out/sid/intro-sid.wav" "$site/audio/intro-sid.opus"
fi
cp "$out/sid/intro-sid.json" "$site/audio/"

# index.html (from its template) and the issue as HTML.
build/korvane-web-html src/platform/web/shell/index.html "$site"
# The engine's size, for the progress line while it downloads.
sed -i "s/@ENGINE_BYTES@/$(stat -c %s "$site/korvane-engine.wasm")/" "$site/index.html"

if [[ $serve == 0 ]]; then exit 0; fi
port=${KORVANE_WEB_PORT:-8027}
echo "KORVANE web edition: http://127.0.0.1:$port/ (Ctrl+C stops)"
cd "$site"
exec python3 -m http.server --bind 127.0.0.1 "$port" >/dev/null 2>&1
