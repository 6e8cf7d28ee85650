#!/usr/bin/env bash
# The Debian package of this build, packed by CPack into a temporary folder and checked by
# `scripts/package --check`: the program, its help, the desktop entry, metainfo, icons,
# copyright, changelog and manual page are in it, Depends names the libraries found by the scan
# and the fonts, translations and platform plugins, and lintian finds no error.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) outside CI when a tool is missing.
set -uo pipefail

build="${2:?build folder}"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    if ! command -v "$tool" >/dev/null; then
        [ "${CI:-}" = "true" ] && { echo "FAIL: $tool is not installed"; exit 1; }
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

out="$(mktemp -d /tmp/fudemoko-package.XXXXXX)"
trap 'rm -rf "$out"' EXIT
# This build may be for another prefix than /usr; its package is for looking into only.
(cd "$build" && cpack -G DEB -B "$out" -D FUDEMOKO_PACKAGE_ANY_PREFIX=ON >"$out/cpack.log" 2>&1) ||
    { cat "$out/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$out"/fudemoko_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single package: ${debs[*]}"; exit 1; }
"$source_dir/scripts/package" --check "${debs[0]}"
