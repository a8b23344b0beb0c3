#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf (FreeType) and SDL2_image (PNG) as static 64-bit
# Windows libraries from Debian's source packages, with Debian's MinGW-w64,
# into a prefix cached outside the clone. Later runs on the same machine
# reuse the prefix while the library versions, the compiler, the toolchain
# file and these scripts stay the same. Prints the prefix on the last line
# of stdout.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
toolchain="$root/cmake/toolchains/mingw-w64-posix.cmake"
# shellcheck source=lib/deps-common.sh
. "$here/lib/deps-common.sh"

sources=(freetype libsdl2 libsdl2-ttf libsdl2-image)

deps_apt_install g++-mingw-w64-x86-64-posix dpkg-dev cmake ninja-build
deps_ensure_deb_src

stamp="$(deps_source_stamp "${sources[@]}")
$(x86_64-w64-mingw32-g++-posix --version | head -n1)"
key="$(deps_cache_key "$stamp" "$here/lib/deps-common.sh" "$here/build-windows-deps.sh" \
    "$toolchain")"
cache="$(deps_cache_dir windows "$key")"

# The toolchain file looks for libraries in the prefix it is given and in the
# MinGW sysroot only.
cmake_lib() {
    deps_cmake_lib "$prefix" "$1" "$2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DBORAMNIP_WINDOWS_DEPS="$prefix" "${@:3}"
}

build_freetype() {
    # Fonts are plain TrueType; none of the optional decoders is wanted.
    cmake_lib "$(deps_source_dir "$work" freetype)" "$work/build-freetype" \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_image() {
    local src
    src="$(deps_source_dir "$work" libsdl2-image)"
    # The installed package config asks for libpng and libjpeg even when the
    # built-in stb decoder replaced them, so a consumer's configure fails.
    sed -i -E 's/^(if\(SDL2IMAGE_(PNG|JPG) AND NOT SDL2IMAGE_VENDORED) /\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_BACKEND_WIC /' \
        "$src/SDL2_imageConfig.cmake.in"
    grep -q 'PNG AND NOT SDL2IMAGE_VENDORED AND NOT SDL2IMAGE_BACKEND_STB' \
        "$src/SDL2_imageConfig.cmake.in"
    deps_build_sdl2_image "$src" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF
}

build_all() {
    # SDL2's configure runs serial checks for a minute; FreeType builds beside it.
    deps_run_logged "$logs" SDL2 deps_build_sdl2 &
    local sdl=$!
    deps_run_logged "$logs" FreeType build_freetype &
    local ft=$!
    deps_wait_all "$sdl" "$ft"
    deps_build_sdl2_addons "$logs"
}

deps_build_cached "$cache" build_all "${sources[@]}"
