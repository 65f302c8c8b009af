#!/usr/bin/env bash
# Builds libsidplayfp from Debian's source package for WebAssembly into DIR/install (headers and a
# static library), for the web edition's SID module. Kept in DIR: a later run with the same source
# does nothing.
#
#   tools/web/build-libsidplayfp.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(realpath -m "$1")
mkdir -p "$dir"
src=$("$here/../fetch-source.sh" libsidplayfp-dev "$dir/source" 2>"$dir/fetch.log") \
  || { cat "$dir/fetch.log" >&2; exit 1; }
install="$dir/install"
stamp="$install/.built-from"
if [[ -f "$stamp" && "$(cat "$stamp")" == "$src" && -f "$install/lib/libsidplayfp.a" ]]; then exit 0; fi
export NODE_PATH=/usr/share/nodejs
work="$dir/work"
rm -rf "$work" "$install"
cp -a "$src" "$work"
cd "$work"
# The library alone: the STIL reader and the tests are not needed.
emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$install" \
  --disable-shared --enable-static CXXFLAGS="-O2" >build.log 2>&1 || { cat build.log >&2; exit 1; }
emmake make -j "$(nproc)" src/libsidplayfp.la >>build.log 2>&1 || { tail -40 build.log >&2; exit 1; }
emmake make install-src_libsidplayfp_laHEADERS install-nodist_src_libsidplayfp_laHEADERS \
  install-src_builders_residfp_builder_libsidplayfp_residfp_laHEADERS \
  install-src_builders_resid_builder_libsidplayfp_resid_laHEADERS >>build.log 2>&1 \
  || { tail -40 build.log >&2; exit 1; }
mkdir -p "$install/lib"
cp src/.libs/libsidplayfp.a "$install/lib/"
echo "$src" > "$stamp"
