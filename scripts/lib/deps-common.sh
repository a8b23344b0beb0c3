# shellcheck shell=bash
# Shared steps for building third-party libraries from Debian's source
# packages into a prefix that is cached outside the clone. Sourced, not run.
# Everything but the prefix goes to stderr, so callers can take the prefix
# from stdout.
#
#   deps_apt_install pkg...             install the Debian packages that are missing
#   deps_ensure_deb_src                 add a deb-src entry when apt has none
#   deps_source_stamp srcpkg...         the .dsc names apt would fetch (the versions)
#   deps_cache_key text file...         short hash of a text and the files' contents
#   deps_cache_dir target key           ${XDG_CACHE_HOME:-$HOME/.cache}/boramnip/<target>-<key>
#   deps_fetch_sources workdir srcpkg.. `apt-get source` into workdir (unpacked)
#   deps_source_dir workdir srcpkg      the unpacked tree of one source package
#   deps_build_cached dir fn srcpkg...  unless dir is complete: the sources unpacked
#                                       and `fn` run with $prefix, $work and $logs set
#   deps_run_logged logs name cmd...    run cmd with its output in logs/name.log, shown on failure
#   deps_wait_all pid...                wait for background jobs; fail if any of them failed
#   deps_cmake_lib prefix src build arg...
#                                       configure, build and install one static CMake library
#   deps_build_sdl2, deps_build_sdl2_ttf, deps_build_sdl2_image src arg...,
#   deps_build_sdl2_addons logs         the SDL libraries, alike for every target
#
# A prefix is built in a temporary sibling directory and renamed into place
# only when the build function succeeded, so an interrupted build never
# looks like a finished one.

deps_log() { printf '== %s\n' "$*" >&2; }

deps_sudo() {
    if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

deps_apt_updated=""
deps_apt_update() {
    if [ -z "$deps_apt_updated" ]; then
        deps_sudo apt-get update -qq >&2
        deps_apt_updated=1
    fi
}

deps_apt_install() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    deps_log "installing ${missing[*]}"
    deps_apt_update
    DEBIAN_FRONTEND=noninteractive deps_sudo apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${missing[@]}" >&2
}

# True when apt already knows at least one source package index.
deps_have_deb_src() {
    grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
        /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}

deps_ensure_deb_src() {
    if deps_have_deb_src; then
        return 0
    fi
    local codename
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    deps_log "adding a deb-src entry for $codename"
    deps_sudo tee /etc/apt/sources.list.d/boramnip-deb-src.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    deps_apt_updated=""
    deps_apt_update
}

# One line per source package: the .dsc file name `apt-get source` would
# fetch, which names the exact version.
deps_source_stamp() {
    local pkg dsc
    for pkg in "$@"; do
        dsc="$(apt-get source --print-uris -qq "$pkg" 2>/dev/null |
            awk '{ gsub("\047", "", $2); if ($2 ~ /\.dsc$/) print $2 }' | head -n1)"
        if [ -z "$dsc" ]; then
            echo "no source package found for $pkg" >&2
            return 1
        fi
        echo "$dsc"
    done
}

deps_cache_key() {
    local text="$1"
    shift
    # Without files, `cat` would hash whatever stdin holds.
    {
        printf '%s\n' "$text"
        if [ $# -gt 0 ]; then cat "$@"; fi
    } | sha256sum | cut -c1-16
}

deps_cache_dir() {
    printf '%s/boramnip/%s-%s\n' "${XDG_CACHE_HOME:-$HOME/.cache}" "$1" "$2"
}

deps_fetch_sources() {
    local workdir="$1"
    shift
    mkdir -p "$workdir"
    # apt's unprivileged download user must be able to write here.
    chmod 755 "$workdir" "$(dirname "$workdir")"
    (cd "$workdir" && apt-get source -qq "$@" >/dev/null)
}

# The unpacked tree of a source package in workdir (<name>-<upstream version>).
deps_source_dir() {
    local workdir="$1" pkg="$2" dir
    # The version starts with a digit: libsdl2-2.26.5, not libsdl2-ttf-2.20.1.
    for dir in "$workdir/$pkg"-[0-9]*/; do
        if [ -d "$dir" ]; then
            echo "${dir%/}"
            return 0
        fi
    done
    echo "unpacked source of $pkg not found in $workdir" >&2
    return 1
}

# Fetches the source packages into a work folder and runs `fn` with the
# globals prefix (a temporary one beside `dir`), work (the unpacked sources)
# and logs (a folder for each step's output) set; moves the prefix to `dir`
# when fn succeeds. Absolute paths that the libraries' CMake and pkg-config
# files record are rewritten from the temporary prefix to the final one
# before the move. Prints `dir`.
deps_build_cached() {
    local dir="$1" fn="$2"
    shift 2
    if [ -f "$dir/.complete" ]; then
        deps_log "using cached $dir"
        echo "$dir"
        return 0
    fi
    local parent tmp
    parent="$(dirname "$dir")"
    mkdir -p "$parent"
    tmp="$(mktemp -d "$parent/.$(basename "$dir").XXXXXX")"
    # Removed on failure or interruption; after the move only the work tree is left.
    trap 'rm -rf "$tmp"' EXIT
    prefix="$tmp/prefix"
    work="$tmp/work"
    logs="$work/logs"
    mkdir -p "$prefix" "$logs"
    local start=$SECONDS
    deps_log "fetching $*"
    deps_fetch_sources "$work" "$@"
    "$fn"
    deps_log "all libraries built in $((SECONDS - start)) s"
    grep -rlIF "$tmp/prefix" "$tmp/prefix" 2>/dev/null |
        while IFS= read -r file; do sed -i "s|$tmp/prefix|$dir|g" "$file"; done
    date -u +%FT%TZ >"$tmp/prefix/.complete"
    rm -rf "$dir"
    mv "$tmp/prefix" "$dir"
    rm -rf "$tmp"
    trap - EXIT
    echo "$dir"
}

# Runs one step with its output in logs/<name>.log; the end of the log goes to
# stderr if the step fails.
deps_run_logged() {
    local logs="$1" name="$2" start=$SECONDS
    local log="$logs/$name.log"
    shift 2
    if "$@" >"$log" 2>&1; then
        deps_log "$name built in $((SECONDS - start)) s"
    else
        deps_log "$name failed; the end of $log:"
        tail -n 40 "$log" >&2
        return 1
    fi
}

# Waits for background builds; fails if any of them failed.
deps_wait_all() {
    local pid failed=0
    for pid in "$@"; do wait "$pid" || failed=1; done
    return $failed
}

# Configures src in build as a static Release library, builds it and installs
# it into prefix, where the libraries built after it look for it. The
# arguments carry the toolchain and the library's own options. cmake runs
# through the array deps_cmake, so a wrapper such as emcmake can go first.
deps_cmake=(cmake)
deps_cmake_lib() {
    local prefix="$1" src="$2" build="$3"
    shift 3
    "${deps_cmake[@]}" -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$build"
    cmake --install "$build"
}

# The SDL libraries, built alike for every target through the caller's
# `cmake_lib SRC BUILD ARG...` into its $prefix, from the sources in its $work.
# shellcheck disable=SC2154
deps_build_sdl2() {
    cmake_lib "$(deps_source_dir "$work" libsdl2)" "$work/build-sdl2" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

# shellcheck disable=SC2154
deps_build_sdl2_ttf() {
    # Hangul needs no shaping, so no HarfBuzz.
    cmake_lib "$(deps_source_dir "$work" libsdl2-ttf)" "$work/build-sdl2-ttf" \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF
}

# SDL2_image with PNG as its only format; the arguments choose its decoder.
# shellcheck disable=SC2154
deps_build_sdl2_image() {
    local src="$1" off=() fmt
    shift
    for fmt in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
        off+=("-DSDL2IMAGE_$fmt=OFF")
    done
    cmake_lib "$src" "$work/build-sdl2-image" \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON "${off[@]}" "$@"
}

# Once SDL2 and the libraries they use are in the prefix: SDL2_ttf and the
# caller's build_sdl2_image side by side, their output in LOGS.
deps_build_sdl2_addons() {
    local logs="$1" ttf img
    deps_run_logged "$logs" SDL2_ttf deps_build_sdl2_ttf &
    ttf=$!
    deps_run_logged "$logs" SDL2_image build_sdl2_image &
    img=$!
    deps_wait_all "$ttf" "$img"
}
