#!/usr/bin/env bash
# Sets up a Debian 12 machine for Klatterby (installs what is missing), builds, then:
#   scripts/setup.sh play [game options...]   starts the game
#   scripts/setup.sh test                     runs every test, plain and under the sanitizers,
#                                             then checks the Debian package and, under Wine,
#                                             the Windows build
#   scripts/setup.sh build                    only builds
#   scripts/setup.sh deb                      writes build/klatterby_VERSION_amd64.deb
#   scripts/setup.sh windows                  cross-builds for Windows and writes
#                                             build-windows/klatterby-VERSION-win64.zip
set -euo pipefail
cd "$(dirname "$0")/.."

action="${1:-build}"
[ $# -gt 0 ] && shift

# Building and playing need only these; the tests (built by "test" and "build") add their tools,
# drivers and libraries.
packages=(
    build-essential cmake ninja-build pkg-config git ccache
    libsdl2-dev nlohmann-json3-dev liblodepng-dev libadplug-dev libbinio-dev
)
# The Windows build: the cross compiler and the tools that build the libraries from Debian's
# source packages. The Debian package: dpkg-shlibdeps computes its dependencies.
windows_packages=(mingw-w64 dpkg-dev file autoconf automake libtool make)
case "$action" in
    play) ;;
    windows) packages+=("${windows_packages[@]}") ;;
    deb) packages+=(dpkg-dev file) ;;
    *)
        packages+=(
            clang libgtest-dev libgmock-dev libbenchmark-dev
            xvfb xauth xdotool x11-utils libgl1-mesa-dri libglx-mesa0 mesa-utils
            python3 python3-pil python3-numpy
            appstream desktop-file-utils
        )
        # The test run also checks the Debian package (lintian) and the Windows build (Wine).
        if [ "$action" = test ]; then
            packages+=("${windows_packages[@]}" lintian wine64)
        fi
        ;;
esac
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

jobs=$(nproc)
# A compiler cache makes builds after the first one (and the second build folder) much quicker.
# The test programs share a precompiled header, which ccache caches only with this sloppiness.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
    # Paths relative to the checkout, so a second clone of the project (CI's) reuses the cache.
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
    export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
# Line tables are enough for stack traces and profiles, and cost a fraction of full debug info
# to compile. The sanitizer build optimises less: it compiles faster and its tests are short.
plain_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
sanitizer_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
configure_and_build() {  # folder, extra cmake options...
    local dir="$1"
    shift
    cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# Tests that open windows need a display; CI has none, so they get a virtual one.
with_display() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s '-screen 0 1280x1024x24' "$@"
    fi
}

# The version of the configured build folder, as CMake has it.
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt
}

# The .deb from the build folder as it is configured (configured without tests when it is not).
build_deb() {
    if [ ! -f build/CMakeCache.txt ]; then
        cmake -S . -B build -G Ninja "${launcher[@]}" "${plain_flags[@]}" \
            -DKLATTERBY_TESTS=OFF -DKLATTERBY_BENCH=OFF >/dev/null
    fi
    cmake --build build -j "$jobs" --target klatterby man_page desktop_icons debian_files
    (cd build && cpack -G DEB >/dev/null)
    deb="build/klatterby_$(project_version)_amd64.deb"
    echo "setup: wrote $deb"
}

# The Windows program, cross-compiled against libraries built once into a cache folder.
build_windows() {
    local deps
    deps=$(bash scripts/windows_deps.sh)
    # The build runs the pack generator, so that one tool is built for this machine.
    mkdir -p build-windows/host
    c++ -std=c++20 -O2 tools/embed_pack.cpp -o build-windows/host/embed_pack
    # -O2 as the Linux build: GCC 12's -O3 warns falsely of overlapping copies in string sums.
    cmake -S . -B build-windows -G Ninja "${launcher[@]}" \
        -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DKLATTERBY_DEPS="$deps" \
        -DKLATTERBY_EMBED_PACK="$PWD/build-windows/host/embed_pack" \
        -DKLATTERBY_TESTS=OFF -DKLATTERBY_BENCH=OFF >/dev/null
    nice cmake --build build-windows -j "$jobs" --target klatterby
    (cd build-windows && cpack >/dev/null)
    zip=$(ls -t build-windows/klatterby-*-win64.zip | head -n 1)
    echo "setup: wrote $zip"
}

case "$action" in
    build)
        configure_and_build build "${plain_flags[@]}" -DKLATTERBY_TESTS=ON -DKLATTERBY_BENCH=ON
        ;;
    play)
        configure_and_build build "${plain_flags[@]}" -DKLATTERBY_TESTS=OFF -DKLATTERBY_BENCH=OFF
        exec build/klatterby "$@"
        ;;
    test)
        configure_and_build build "${plain_flags[@]}" -DKLATTERBY_TESTS=ON -DKLATTERBY_BENCH=ON
        export SDL_AUDIODRIVER=dummy
        with_display ctest --test-dir build --output-on-failure -j "$jobs"
        echo "setup: tests again under AddressSanitizer and UndefinedBehaviorSanitizer"
        configure_and_build build-asan "${sanitizer_flags[@]}" -DKLATTERBY_SANITIZE=ON -DKLATTERBY_BENCH=OFF
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
            with_display ctest --test-dir build-asan --output-on-failure -j "$jobs"
        echo "setup: the Debian package, unpacked and run, and lintian"
        build_deb
        bash tests/release/deb_check.sh "$deb" build/klatterby
        echo "setup: the Windows build under Wine"
        build_windows
        # Always a display of its own: the checks send keys to the game's window.
        xvfb-run -a -s '-screen 0 1280x1024x24' bash tests/release/wine_check.sh "$zip" build/klatterby
        ;;
    deb)
        build_deb
        ;;
    windows)
        build_windows
        ;;
    *)
        echo "usage: scripts/setup.sh [build|play|test|deb|windows] [game options...]" >&2
        exit 2
        ;;
esac
