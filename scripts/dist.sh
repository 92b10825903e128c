#!/usr/bin/env bash
# Assembles the release folders from the two Windows build trees and the
# manual's PDF (scripts/docs.sh):
#   scripts/dist.sh WIN32_TREE WIN64_TREE MANUAL_PDF
# dist/Quorvel-<version>-win32/ and -win64/ hold the viewer, the launcher
# under both its names, the manual under the name the help texts give it,
# the sample macros, the README for Windows users and the install scripts
# for that bitness; each is zipped beside its folder.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^#define QV_VERSION_TEXT "\(.*\)"$/\1/p' resources/version.h)
[ -n "$version" ] || { echo "dist: no version in resources/version.h" >&2; exit 1; }
command -v zip >/dev/null || { echo "dist: zip is not installed (run make setup)" >&2; exit 1; }
manual=${3:-}
[ -f "$manual" ] || { echo "dist: the manual's PDF '$manual' is missing (run make docs)" >&2; exit 1; }
manual_name=$(scripts/manual_name.sh)

crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }  # Windows line ends, whatever the source has

mkdir -p dist
for bits in 32 64; do
    tree=$1
    [ "$bits" = 64 ] && tree=$2
    name=Quorvel-$version-win$bits
    out=dist/$name
    for f in Quorvel.exe QuorvelSaver.exe QuorvelSaver.scr; do
        [ -f "$tree/$f" ] || { echo "dist: $tree/$f is missing" >&2; exit 1; }
    done
    rm -rf "$out" "dist/$name.zip"
    mkdir -p "$out/macros"
    cp "$tree/Quorvel.exe" "$tree/QuorvelSaver.exe" "$tree/QuorvelSaver.scr" "$out/"
    cp "$manual" "$out/$manual_name"
    for m in macros/*.qvm; do
        crlf "$m" "$out/macros/$(basename "$m")"
    done
    crlf macros/README.md "$out/macros/README.txt"
    crlf docs/README-windows.txt "$out/README-windows.txt"
    for s in install uninstall; do
        sed "s/@BITS@/$bits/" "saver/$s.cmd.in" >"$out/$s.cmd.tmp"
        crlf "$out/$s.cmd.tmp" "$out/$s.cmd"
        rm "$out/$s.cmd.tmp"
    done
    (cd dist && zip -q -r -X "$name.zip" "$name")
    echo "dist: $out and $out.zip"
done
