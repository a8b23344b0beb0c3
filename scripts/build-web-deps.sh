#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf (FreeType) and SDL2_image (libpng, zlib) as static
# WebAssembly libraries from Debian's source packages, with Debian's
# Emscripten, into a prefix cached outside the clone. Later runs on the same
# machine reuse the prefix while the library versions, the compiler and these
# scripts stay the same. Prints the prefix on the last line of stdout.
#
# Emscripten's own ports would download their sources, which cannot work
# offline, so every library is built here.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=lib/deps-common.sh
. "$here/lib/deps-common.sh"

sources=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image)

deps_apt_install emscripten dpkg-dev cmake ninja-build make python3
deps_ensure_deb_src

# Debian's node does not search its own module folder, which emcc needs.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export EMCC_SKIP_SANITY_CHECK=1

stamp="$(deps_source_stamp "${sources[@]}")
$(emcc --version 2>/dev/null | head -n1)"
key="$(deps_cache_key "$stamp" "$here/lib/deps-common.sh" "$here/build-web-deps.sh" \
    "$here/lib/freetype-web-modules.h")"
cache="$(deps_cache_dir web "$key")"

# Emscripten's wrapper brings its toolchain file; the libraries are looked up
# in the prefix only, never on the build machine.
deps_cmake=(emcmake cmake)
cmake_lib() {
    deps_cmake_lib "$prefix" "$1" "$2" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "${@:3}"
}

build_zlib() (
    # Debian's tarball lacks win32/zlib1.rc, which zlib's CMake build needs.
    cd "$(deps_source_dir "$work" zlib)"
    emconfigure ./configure --static --prefix="$prefix"
    emmake make -j"$(nproc)" libz.a
    emmake make install
)

zlib_args() {
    echo "-DZLIB_LIBRARY=$prefix/lib/libz.a"
    echo "-DZLIB_INCLUDE_DIR=$prefix/include"
}

build_libpng() {
    # shellcheck disable=SC2046
    cmake_lib "$(deps_source_dir "$work" libpng1.6)" "$work/build-libpng" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
        $(zlib_args)
}

build_freetype() {
    local src
    src="$(deps_source_dir "$work" freetype)"
    # Only the modules a TrueType font needs: the others would only add to
    # what a phone downloads.
    cp "$here/lib/freetype-web-modules.h" "$src/include/freetype/config/ftmodule.h"
    # With its private zlib, FreeType's inflate would clash with libz.a.
    # shellcheck disable=SC2046
    cmake_lib "$src" "$work/build-freetype" \
        -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON $(zlib_args)
}

build_sdl2_image() {
    # shellcheck disable=SC2046
    deps_build_sdl2_image "$(deps_source_dir "$work" libsdl2-image)" \
        -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG_SAVE=OFF $(zlib_args) \
        -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"
}

build_all() {
    # SDL2's configure runs serial checks for minutes; the small libraries
    # build beside it.
    deps_run_logged "$logs" SDL2 deps_build_sdl2 &
    local sdl=$!
    deps_run_logged "$logs" zlib build_zlib
    deps_run_logged "$logs" libpng build_libpng &
    local png=$!
    deps_run_logged "$logs" FreeType build_freetype &
    local ft=$!
    deps_wait_all "$sdl" "$png" "$ft"
    deps_build_sdl2_addons "$logs"
}

deps_build_cached "$cache" build_all "${sources[@]}"
