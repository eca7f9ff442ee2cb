#!/usr/bin/env bash
# Checks the Debian package as a user gets it: its control fields, its files where Debian puts a
# game's, the program unpacked into a temporary root and run from there, the desktop files
# validated, and lintian without errors.
#
#   tests/release/deb_check.sh PACKAGE.deb LINUX_BUILD_PROGRAM
set -uo pipefail
deb=$(realpath "$1")
linux=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/klatterby-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
root="$work/root"
app_id=org.klatterby.Klatterby

version=$("$linux" --version | sed -n 's/^Klatterby (DOS remake) //p')
control=$(dpkg-deb --field "$deb")
grep -qx "Package: klatterby" <<<"$control" && grep -qx "Version: $version" <<<"$control" &&
    grep -qx "Architecture: amd64" <<<"$control" && grep -qx "Section: games" <<<"$control"
result $? "package klatterby $version for amd64 in games"
[ "$(basename "$deb")" = "klatterby_${version}_amd64.deb" ]
result $? "file name klatterby_${version}_amd64.deb"
# Versioned dependencies are what dpkg-shlibdeps writes; a hand-written list would lack them.
depends=$(sed -n 's/^Depends: //p' <<<"$control")
grep -Eq 'libsdl2-2\.0-0 \(>= [^)]+\)' <<<"$depends" && grep -q 'libadplug' <<<"$depends" &&
    grep -q 'liblodepng' <<<"$depends" && grep -Eq 'libc6 \(>= ' <<<"$depends"
result $? "dependencies read from the binary: $depends"

dpkg-deb -x "$deb" "$root"
files=(
    usr/games/klatterby
    usr/share/man/man6/klatterby.6.gz
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    usr/share/doc/klatterby/copyright
    usr/share/doc/klatterby/changelog.gz
    usr/share/doc/klatterby/THIRD-PARTY.md
)
for size in 16 24 32 48 64 128 256; do
    files+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
missing=()
for file in "${files[@]}"; do
    [ -f "$root/$file" ] || missing+=("$file")
done
[ ${#missing[@]} -eq 0 ]
result $? "files where Debian puts a game's (missing: ${missing[*]:-none})"
grep -q "MIT" "$root/usr/share/doc/klatterby/copyright" &&
    grep -q "CC BY 4.0" "$root/usr/share/doc/klatterby/copyright"
result $? "the copyright file names both licences"
zcat "$root/usr/share/man/man6/klatterby.6.gz" | grep "^\.TH KLATTERBY 6 .*Klatterby $version" >/dev/null
result $? "manual page of version $version"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml"
result $? "the metadata's newest release is $version"

# Run from the unpacked root, away from any data folder: the program plays its built-in pack.
program="$root/usr/games/klatterby"
[ "$("$program" --version)" = "Klatterby (DOS remake) $version" ]
result $? "the unpacked program prints its version"
(cd "$work" && "$program" --render-room 0 --out "$work/room_deb.png" 2>"$work/room.err") &&
    (cd "$work" && "$linux" --render-room 0 --out "$work/room_build.png" 2>/dev/null) &&
    cmp -s "$work/room_deb.png" "$work/room_build.png" && ! grep -q "error" "$work/room.err"
result $? "the unpacked program renders a room from its built-in pack as the build does"

if command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
    result $? "the desktop entry validates"
    appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/$app_id.metainfo.xml" \
        >/dev/null
    result $? "the AppStream metadata validates"
fi

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
lintian_status=$?
sed 's/^/  lintian: /' "$work/lintian.txt"
[ $lintian_status -eq 0 ]
result $? "lintian finds no error"

finish deb
