#!/usr/bin/env bash
# Builds a library from Debian's source package for WebAssembly into DIR/install (headers and a
# static library): libxmp for the engine, libsidplayfp for the SID module the page's audio worklet
# runs. The source is fetched and checked by tools/fetch-source.sh and gets our patches
# (tools/web/NAME-*.patch, in name order); the build is kept in DIR, and a later run with the same
# source and patches does nothing.
#
#   tools/web/build-library.sh libxmp|libsidplayfp DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=${1:-}
case "$name" in
  libxmp | libsidplayfp) ;;
  *) echo "build-library: no recipe for '$name' (libxmp or libsidplayfp)" >&2; exit 2 ;;
esac
dir=$(realpath -m "${2:?build-library: no folder given}")
mkdir -p "$dir"
src=$("$here/../fetch-source.sh" "$name-dev" "$dir/source" 2>"$dir/fetch.log") \
  || { cat "$dir/fetch.log" >&2; exit 1; }
patches=()
for p in "$here/$name"-*.patch; do [[ -f "$p" ]] && patches+=("$p"); done
# Built for speed: the libraries mix on the page's threads. The flags are part of the stamp.
flags="-O3 -msimd128"
built_from="$src $flags"
for p in "${patches[@]}"; do built_from+=" $(basename "$p") $(sha256sum < "$p" | cut -c1-16)"; done
install="$dir/install"
stamp="$install/.built-from"
if [[ -f "$stamp" && "$(cat "$stamp")" == "$built_from" && -f "$install/lib/$name.a" ]]; then exit 0; fi
export NODE_PATH=/usr/share/nodejs
work="$dir/work"
rm -rf "$work" "$install"
cp -a "$src" "$work"
cd "$work"
: > build.log
# One step of the build, its output in build.log; a failing step shows the log's end.
step() { "$@" >>build.log 2>&1 || { tail -40 build.log >&2; exit 1; }; }
for p in "${patches[@]}"; do step patch -p1 -i "$p"; done
configure() {
  step emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$install" --disable-shared --enable-static "$@"
}
case "$name" in
  libxmp)
    # Static only: the default shared target builds nothing for this host.
    configure CFLAGS="$flags"
    step emmake make -j "$(nproc)"
    step emmake make install
    ;;
  libsidplayfp)
    # The library alone: the STIL reader and the tests are not needed.
    configure CXXFLAGS="$flags"
    step emmake make -j "$(nproc)" src/libsidplayfp.la
    step emmake make install-src_libsidplayfp_laHEADERS install-nodist_src_libsidplayfp_laHEADERS \
      install-src_builders_residfp_builder_libsidplayfp_residfp_laHEADERS \
      install-src_builders_resid_builder_libsidplayfp_resid_laHEADERS
    mkdir -p "$install/lib"
    cp src/.libs/libsidplayfp.a "$install/lib/"
    ;;
esac
echo "$built_from" > "$stamp"
