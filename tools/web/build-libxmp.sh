#!/usr/bin/env bash
# Builds libxmp from Debian's source package for WebAssembly into DIR/install (headers and a
# static library). Kept in DIR: a later run with the same source does nothing.
#
#   tools/web/build-libxmp.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(realpath -m "$1")
mkdir -p "$dir"
src=$("$here/../fetch-source.sh" libxmp-dev "$dir/source" 2>"$dir/fetch.log") || { cat "$dir/fetch.log" >&2; exit 1; }
install="$dir/install"
stamp="$install/.built-from"
if [[ -f "$stamp" && "$(cat "$stamp")" == "$src" && -f "$install/lib/libxmp.a" ]]; then exit 0; fi
export NODE_PATH=/usr/share/nodejs
work="$dir/work"
rm -rf "$work" "$install"
cp -a "$src" "$work"
cd "$work"
# Static only: the default shared target builds nothing for this host.
emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$install" \
  --disable-shared --enable-static CFLAGS="-O2" >build.log 2>&1 || { cat build.log >&2; exit 1; }
emmake make -j "$(nproc)" >>build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
emmake make install >>build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
echo "$src" > "$stamp"
