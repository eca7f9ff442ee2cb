#!/usr/bin/env bash
# Builds the libraries of the Windows program with mingw-w64, from Debian's own source packages of
# the versions the Linux build links, into a cache folder outside the work tree, and prints that
# folder. A finished folder is reused: it is named after this script and the versions, so a new
# version or a changed recipe builds afresh.
#
#   scripts/windows_deps.sh            (KLATTERBY_CACHE overrides ~/.cache/klatterby)
#
# SDL2 and lodepng (zlib licence) are linked statically. libadplug and libbinio (LGPL-2.1) stay
# DLLs, so that a player can swap in a rebuilt or changed library without relinking the program;
# they are built with their own autotools build, as Debian builds them. nlohmann-json is the
# Debian header itself.
set -euo pipefail
cd "$(dirname "$0")/.."

host=x86_64-w64-mingw32
toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"

installed_version() {  # Debian binary package -> its installed version
    dpkg-query -W -f='${Version}' "$1"
}
# Source package = version, as the Linux build's own packages were built from.
sources=(
    "libsdl2=$(installed_version libsdl2-dev)"
    "libbinio=$(installed_version libbinio-dev)"
    "adplug=$(installed_version libadplug-dev)"
    "lodepng=$(installed_version liblodepng-dev)"
)
json_version=$(installed_version nlohmann-json3-dev)

cache="${KLATTERBY_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/klatterby}"
key=$( (cat "$0" "$toolchain"; printf '%s\n' "${sources[@]}" "$json_version") | sha256sum | cut -c1-12)
prefix="$cache/win64-deps-$key"
mkdir -p "$cache"
# One build of a folder at a time: a second caller waits, then finds it complete.
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
fi

jobs=$(nproc)
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log="$work/build.log"
# The build's chatter goes to the log, messages to standard error, and only the folder's name to
# standard output.
exec 3>&1 4>&2 1>>"$log" 2>&1
trap 'echo "windows_deps: failed, see $log" >&4' ERR
echo "windows_deps: building ${sources[*]} for $host (log: $log)" >&4

# Debian's source packages through a source list and state of our own: the machine's apt
# configuration, lists and caches stay as they are. The archive is the one the machine uses.
uri=$(apt-cache policy | awk '$3 == "bookworm/main" && $4 == "amd64" {print $2; exit}')
if [ -z "$uri" ]; then
    echo "windows_deps: no Debian bookworm archive in apt's sources" >&4
    exit 1
fi
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
echo "deb-src $uri bookworm main" >"$work/apt/sources.list"
apt_options=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
    -o APT::Sandbox::User=root
)
apt-get "${apt_options[@]}" update -qq
(cd "$work/src" && apt-get "${apt_options[@]}" source -qq "${sources[@]}")
source_dir() {  # source package -> its unpacked folder
    find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1
}

compiler_launcher=()
command -v ccache >/dev/null && compiler_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)

# SDL2: its CMake build, static, with SDL2main (the WinMain that hands main UTF-8 arguments).
cmake -S "$(source_dir libsdl2)" -B "$work/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${compiler_launcher[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
nice cmake --build "$work/sdl2" -j "$jobs"
cmake --install "$work/sdl2"

# libbinio and libadplug: autotools, as DLLs, their build files made afresh as Debian makes them
# (its patches touch them). libtool makes a DLL only when told that the library has no undefined
# symbols.
autotools_build() {  # source folder, build folder
    local src="$1" build="$2"
    (cd "$src" && autoreconf -fi)
    mkdir -p "$build"
    (cd "$build" &&
        PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" \
            "$src/configure" --host="$host" --prefix="$prefix" --enable-shared --disable-static \
            CXXFLAGS="-O2" CFLAGS="-O2" &&
        nice make -j "$jobs" LDFLAGS="-no-undefined" &&
        make install)
}
autotools_build "$(source_dir libbinio)" "$work/binio"
autotools_build "$(source_dir adplug)" "$work/adplug"

# lodepng: one source file, as Debian builds it, into a static library.
lodepng_src=$(source_dir lodepng)
mkdir -p "$work/lodepng" "$prefix/include" "$prefix/lib"
$host-g++ -O2 -c "$lodepng_src/lodepng.cpp" -o "$work/lodepng/lodepng.o"
$host-ar rcs "$prefix/lib/liblodepng.a" "$work/lodepng/lodepng.o"
cp "$lodepng_src/lodepng.h" "$prefix/include/"

# nlohmann-json: header-only; the Debian package's header and CMake package, found through the
# prefix (its CMake files locate the header relative to themselves).
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

# The licence texts that travel with the program.
mkdir -p "$prefix/licenses"
cp "$(source_dir libsdl2)/LICENSE.txt" "$prefix/licenses/SDL2.txt"
cp "$lodepng_src/LICENSE" "$prefix/licenses/lodepng.txt"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$prefix/licenses/nlohmann-json.txt"
cp "$(source_dir adplug)/COPYING" "$prefix/licenses/libadplug.txt"
cp "$(source_dir libbinio)/COPYING" "$prefix/licenses/libbinio.txt"
printf '%s\n' "${sources[@]}" "nlohmann-json3=$json_version" >"$prefix/versions.txt"

rm -rf "$work"
touch "$prefix/complete"
echo "$prefix" >&3
