#!/usr/bin/env bash
# The preview shows what prints: through a real CUPS with the generic PDF printer driver, once
# with a queue whose default paper is Letter (the driver's own default) and once with one set to
# A4, and once with a paper the child chose in the printer set-up. For a text of digits, one of
# kana and a mixed one, the preview's pages and the printout (as it reaches the printer) have the
# same number of pages and the same lines, by pdftotext -layout.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) only outside CI when no cupsd can
# be started at all.
set -uo pipefail

build="${2:?build folder}"
driver="$build/tests/app_drv_PaperMatch"
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd

work="$(mktemp -d /tmp/fudemoko-paper.XXXXXX)"
# shellcheck source=tests/common/cups.sh
source "$(dirname "$0")/../common/cups.sh"
trap 'stop_cups; rm -rf "$work"' EXIT

[ -x "$driver" ] || { echo "FAIL: $driver is not built"; exit 1; }
require_tools cupsd
[ -f "$ppd" ] || skip_or_fail "the generic PDF printer driver ($ppd) is not installed"
command -v pdftotext >/dev/null || { echo "FAIL: pdftotext is missing"; exit 1; }

start_cupsd

# The pages of a PDF as lines without blanks, each page ended by a line "=== page".
pages_of() {
    pdftotext -layout "$1" - | python3 -c '
import sys
pages = sys.stdin.read().split("\f")
if pages and not pages[-1].strip():
    pages.pop()
for page in pages:
    for line in page.splitlines():
        line = "".join(line.split())
        if line:
            print(line)
    print("=== page")
'
}

# The PDF inside what reached the printer: the driver wraps it in printer job language.
extract_pdf() {
    python3 - "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
start = data.find(b"%PDF-")
end = data.rfind(b"%%EOF")
if start < 0 or end < 0:
    sys.exit("no PDF in what the printer received")
open(sys.argv[2], "wb").write(data[start:end + 5])
PY
}

status=0
declare -A first_line=()
# check QUEUE PAPER_OPTION KIND [SETUP_PAPER]
check() {
    local queue="$1" option="$2" kind="$3" setup="${4:-}" name
    name="$queue-$kind${setup:+-$setup}"
    socket_printer "$work/$name.received"
    # shellcheck disable=SC2086 # the option is one word or none
    default_queue "$queue" -P "$ppd" $option

    # shellcheck disable=SC2086 # no set-up paper is no argument
    if ! QT_QPA_PLATFORM=offscreen timeout 150 "$driver" "$work/$name.preview.pdf" "$kind" $setup; then
        echo "FAIL: $name: the editor did not preview and print"
        status=1
        return
    fi
    if ! wait_for_printout 60; then
        cups_log
        echo "FAIL: $name: nothing arrived at the printer"
        status=1
        return
    fi
    extract_pdf "$work/$name.received" "$work/$name.printed.pdf" || { status=1; return; }
    pages_of "$work/$name.preview.pdf" >"$work/$name.preview.txt"
    pages_of "$work/$name.printed.pdf" >"$work/$name.printed.txt"
    local preview_pages printed_pages
    preview_pages="$(grep -c '^=== page$' "$work/$name.preview.txt")"
    printed_pages="$(grep -c '^=== page$' "$work/$name.printed.txt")"
    first_line[$name]="$(head -n 1 "$work/$name.printed.txt")"
    if [ "$preview_pages" -lt 2 ]; then
        echo "FAIL: $name: the text should fill more than one page, the preview has $preview_pages"
        status=1
    elif ! diff -u "$work/$name.preview.txt" "$work/$name.printed.txt" >"$work/$name.diff"; then
        head -40 "$work/$name.diff"
        echo "FAIL: $name: the preview ($preview_pages pages) is not what printed ($printed_pages pages)"
        status=1
    else
        echo "ok: $name: $preview_pages pages, $(grep -vc '^=== page$' "$work/$name.preview.txt") lines alike;" \
            "first line ${#first_line[$name]} characters"
    fi
}

for kind in digits kana mixed; do
    check fudemoko-paper-letter "" "$kind"
    check fudemoko-paper-a4 "-o PageSize=A4" "$kind"
done
check fudemoko-paper-letter "" mixed A5

# The papers differ, so the lines do: the test would see a preview on the wrong paper.
for kind in digits kana; do
    letter="${first_line[fudemoko-paper-letter-$kind]:-}"
    a4="${first_line[fudemoko-paper-a4-$kind]:-}"
    if [ -n "$letter" ] && [ "${#letter}" -le "${#a4}" ]; then
        echo "FAIL: $kind: a Letter line (${#letter}) should hold more than an A4 line (${#a4})"
        status=1
    fi
done
a5="${first_line[fudemoko-paper-letter-mixed-A5]:-}"
letter="${first_line[fudemoko-paper-letter-mixed]:-}"
if [ -n "$a5" ] && [ "${#a5}" -ge "${#letter}" ]; then
    echo "FAIL: the A5 chosen in the set-up was not used: its line (${#a5}) is not shorter than Letter's (${#letter})"
    status=1
fi
[ "$status" -eq 0 ] && echo "PASS: the preview showed what printed"
exit $status
