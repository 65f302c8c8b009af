#!/usr/bin/env bash
# Builds the libraries the Windows edition links, static, for x86_64-w64-mingw32, from Debian's
# source packages of the versions the desktop build links (SDL2, libxmp, libsidplayfp) and of Google
# Benchmark and GoogleTest for the benchmarks and tests. Installs them into DIR/install, with the
# licence of each library the program links in DIR/install/licences/; the sources and the build
# folders stay in DIR. A library already built from the same source is not built again.
#
#   tools/windows/build-libraries.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(realpath -m "$1")
install="$dir/install"
jobs=$(nproc)
mkdir -p "$dir/build" "$install"
host=x86_64-w64-mingw32
flags="-O2 -Wa,-muse-unaligned-vector-move"
# Only the libraries built here: never the build machine's own .pc files (libsidplayfp's configure
# would find the host's libgcrypt).
export PKG_CONFIG_LIBDIR="$install/lib/pkgconfig"
export PKG_CONFIG_PATH=""

# Runs a build step with its output in a log, shown only when it fails.
logged() {
  local log=$1
  shift
  "$@" >>"$log" 2>&1 || { tail -40 "$log" >&2; echo "build-libraries: failed, see $log" >&2; exit 1; }
}

# Fetches the source of the library that the Debian package $1 installs; sets src.
fetch() {
  src=$("$here/../fetch-source.sh" "$1" "$dir/source" 2>"$dir/fetch.log") ||
    { cat "$dir/fetch.log" >&2; exit 1; }
}

# True when library $1 was built from $src with these flags already.
# The stamp names the source, the flags and this script's own checksum (its options).
stamp=$(cksum <"$0")
built() { [[ -f "$install/.built-$1" && "$(cat "$install/.built-$1")" == "$src $flags $stamp" ]]; }
mark() { echo "$src $flags $stamp" >"$install/.built-$1"; }
# The source package versions built, one "NAME VERSION" line each (for the zip's README).
: >"$install/versions.txt"
version() { echo "$1 $(dpkg-query -W -f='${source:Version}' "$2")" >>"$install/versions.txt"; }
# licence NAME FILE: the licence the program's users receive with the library built in.
licence() { mkdir -p "$install/licences" && cp "$2" "$install/licences/$1.txt"; }

cmake_library() {
  local name=$1
  shift
  local work="$dir/build/$name" log="$dir/build/$name.log"
  rm -rf "$work" "$log"
  logged "$log" cmake -S "$src" -B "$work" -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS="$flags" "$@"
  logged "$log" cmake --build "$work" -j "$jobs"
  logged "$log" cmake --install "$work"
}

autotools_library() {
  local name=$1
  shift
  local work="$dir/build/$name" log="$dir/build/$name.log"
  rm -rf "$work" "$log"
  cp -a "$src" "$work"
  cd "$work"
  logged "$log" ./configure --host=$host --prefix="$install" --disable-shared --enable-static \
    CFLAGS="$flags" CXXFLAGS="$flags" "$@"
  cd "$here"
}

fetch libsdl2-dev
version SDL2 libsdl2-dev
if ! built sdl2; then
  # Without what the program never starts (game controllers, haptics, sensors, power, locales,
  # URLs) and the GL and Vulkan renderers: it presents through Direct3D or the window surface.
  cmake_library sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_OPENGL=OFF \
    -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF
  licence SDL2 "$src/LICENSE.txt"
  mark sdl2
fi

fetch libxmp-dev
version XMP libxmp-dev
if ! built xmp; then
  autotools_library xmp
  # The default target also builds the shared library, which is not wanted here.
  logged "$dir/build/xmp.log" make -C "$dir/build/xmp" -j "$jobs" static
  logged "$dir/build/xmp.log" make -C "$dir/build/xmp" install
  licence libxmp "$src/docs/COPYING.LIB"
  mark xmp
fi

fetch libsidplayfp-dev
version SIDPLAYFP libsidplayfp-dev
if ! built sidplayfp; then
  # The player needs neither libgcrypt (song length database checks) nor exSID hardware.
  autotools_library sidplayfp --without-gcrypt --without-exsid
  logged "$dir/build/sidplayfp.log" make -C "$dir/build/sidplayfp" -j "$jobs"
  logged "$dir/build/sidplayfp.log" make -C "$dir/build/sidplayfp" install
  licence libsidplayfp "$src/COPYING"
  mark sidplayfp
fi

fetch libbenchmark-dev
if ! built benchmark; then
  # Debian's source takes the version from the command line, not from git.
  cmake_library benchmark -DGIT_VERSION="${src##*-}" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF
  mark benchmark
fi

# GoogleTest, for the tests that compare the drawing forms under Windows.
fetch libgtest-dev
if ! built googletest; then
  cmake_library googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
  mark googletest
fi

# The compilers' runtime linked into every program: mingw-w64's C runtime and threads library, and
# GCC's support libraries.
licence mingw-w64-runtime /usr/share/doc/mingw-w64-common/copyright
licence gcc-runtime /usr/share/doc/gcc-mingw-w64-base/copyright
