#!/usr/bin/env bash
# Cross-builds Debian's own libjpeg-turbo source package for the 32-bit Windows build and installs it to
# build/deps/libjpeg-turbo-win32 (the win32 preset's FROSTVALE_JPEG_PREFIX). Static library only.
# Idempotent: returns at once when the prefix already holds the library. Needs the deb-src lines and packages
# of scripts/setup.sh (dpkg-dev, nasm, the mingw cross compilers).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/build/deps"
prefix="$deps/libjpeg-turbo-win32"

if [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ]; then
  echo "build-deps: libjpeg-turbo for win32 already in $prefix"
  exit 0
fi

mkdir -p "$deps/src"
# Two builds starting at once (helpers, CI) wait for each other instead of sharing a half-made tree.
exec 9>"$deps/.build-deps.lock"
flock 9
if [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ]; then
  echo "build-deps: libjpeg-turbo for win32 already in $prefix"
  exit 0
fi
cd "$deps/src"
if ! ls -d libjpeg-turbo-*/ >/dev/null 2>&1; then
  echo "build-deps: fetching Debian's libjpeg-turbo source package"
  apt-get source -q libjpeg-turbo >"$deps/apt-source.log" 2>&1 || {
    echo "build-deps: apt-get source libjpeg-turbo failed (deb-src lines missing? run scripts/setup.sh); see $deps/apt-source.log" >&2
    exit 1
  }
fi
src="$(ls -d "$deps"/src/libjpeg-turbo-*/ | head -n 1)"

# The plain build: under the emulator the SIMD code decodes about twice as slowly, and the saver decodes only
# one small picture per run.
simd=OFF

build="$deps/libjpeg-turbo-win32-build"
rm -rf "$build"
cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DWITH_SIMD="$simd" \
  >"$deps/libjpeg-turbo-configure.log" 2>&1 || {
  echo "build-deps: configure failed; see $deps/libjpeg-turbo-configure.log" >&2
  exit 1
}
cmake --build "$build" --target jpeg-static -j2 >"$deps/libjpeg-turbo-build.log" 2>&1 || {
  echo "build-deps: build failed; see $deps/libjpeg-turbo-build.log" >&2
  exit 1
}
# Install just the static library and its headers (the full install would build the test programs too).
mkdir -p "$prefix/lib" "$prefix/include"
cp "$build/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$build/jconfig.h" "$prefix/include/"
echo "build-deps: libjpeg-turbo for win32 installed in $prefix"
