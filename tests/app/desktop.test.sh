#!/usr/bin/env bash
# What `cmake --install` puts on a desktop, installed into a temporary prefix: the desktop entry
# and the software centre metadata pass their validators and agree on one id, the entry hands
# files to the program, and the icon is there in every size of the icon theme.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) outside CI when a validator is missing.
set -uo pipefail

build="${2:?build folder}"
sizes=(16 32 48 64 128 256)

# shellcheck source=tests/common/tools.sh
source "$(dirname "$0")/../common/tools.sh"
require_tools cmake desktop-file-validate appstreamcli python3

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

prefix="$(mktemp -d /tmp/fudemoko-install.XXXXXX)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

[ -x "$prefix/bin/fudemoko" ] || fail "bin/fudemoko is not installed"
[ -s "$prefix/share/fudemoko/fudemoko.chm" ] || fail "share/fudemoko/fudemoko.chm is not installed"

# One desktop entry and one metainfo file, named by the same id.
entries=("$prefix"/share/applications/*.desktop)
metas=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || { echo "FAIL: not one desktop entry: ${entries[*]}"; exit 1; }
[ ${#metas[@]} -eq 1 ] && [ -f "${metas[0]}" ] || { echo "FAIL: not one metainfo file: ${metas[*]}"; exit 1; }
entry="${entries[0]}"
meta="${metas[0]}"
id="$(basename "$entry" .desktop)"
[ "$(basename "$meta" .metainfo.xml)" = "$id" ] || fail "metainfo $(basename "$meta") does not match $id"

# Clean means no error, warning or hint at all.
report="$(desktop-file-validate "$entry" 2>&1)"
status=$?
[ $status -eq 0 ] && [ -z "$report" ] || fail "desktop-file-validate ($status): $report"

# Errors and warnings fail; the pedantic notes do not.
report="$(appstreamcli validate --no-net "$meta" 2>&1)"
status=$?
echo "$report"
[ $status -eq 0 ] || fail "appstreamcli validate ($status)"
grep -qE '^ *[EW]: ' <<<"$report" && fail "appstreamcli validate reports errors or warnings"
# The tree as a software centre reads it: the metainfo with its desktop entry.
appstreamcli validate-tree --no-net "$prefix" >/dev/null 2>&1 || fail "appstreamcli validate-tree"

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Exec)" = "fudemoko %F" ] || fail "Exec=$(key Exec)"
[[ ";$(key MimeType)" == *";text/plain;"* ]] || fail "MimeType=$(key MimeType) lacks text/plain"
[ -n "$(key 'Name\[ja\]')" ] && [ -n "$(key 'Comment\[ja\]')" ] || fail "no Japanese Name or Comment"
icon="$(key Icon)"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || fail "launchable is not $id.desktop"
grep -q "<id>$id</id>" "$meta" || fail "metainfo id is not $id"
grep -q '<content_rating type="oars-1.1"' "$meta" || fail "no content rating"
for lang_tag in name summary; do
    grep -q "<$lang_tag xml:lang=\"ja\">" "$meta" || fail "no Japanese $lang_tag"
done

# Every size of the icon theme, as a PNG of exactly that size.
png_size() {
    python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$1"
}
for size in "${sizes[@]}"; do
    file="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [ ! -f "$file" ]; then
        fail "no ${size}x${size} icon $icon.png"
        continue
    fi
    got="$(png_size "$file" 2>&1)"
    [ "$got" = "${size}x${size}" ] || fail "$file is $got"
done

[ $failures -eq 0 ] || exit 1
echo "PASS: $id installs a valid desktop entry, metainfo and ${#sizes[@]} icon sizes"
