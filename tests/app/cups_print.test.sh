#!/usr/bin/env bash
# A printout through a real CUPS: a private cupsd with a raw queue whose device is a socket
# printer on 127.0.0.1, made the default. The editor's main window names the queue in its status
# bar, prints through the real print dialog, and what arrives on the socket is read back as PDF.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) only outside CI when no cupsd can
# be started at all.
set -uo pipefail

build="${2:?build folder}"
driver="$build/tests/app_drv_CupsPrint"
queue="fudemoko-test"

work="$(mktemp -d /tmp/fudemoko-cups.XXXXXX)"
# shellcheck source=tests/common/cups.sh
source "$(dirname "$0")/../common/cups.sh"
trap 'stop_cups; rm -rf "$work"' EXIT

[ -x "$driver" ] || { echo "FAIL: $driver is not built"; exit 1; }
require_tools cupsd
command -v pdftotext >/dev/null || { echo "FAIL: pdftotext is missing"; exit 1; }

start_cups "$queue"
lpstat -d

QT_QPA_PLATFORM=offscreen timeout 120 "$driver" "$queue" || { echo "FAIL: the editor did not print"; exit 1; }

# The job goes through the scheduler to the socket; the listener ends when it has it all.
if ! wait_for_printout 60; then
    cups_log
    echo "FAIL: nothing arrived at the socket printer"
    exit 1
fi

head -c 5 "$cups_received" | grep -q '%PDF-' || { echo "FAIL: what arrived is not a PDF"; exit 1; }
text="$(pdftotext -layout "$cups_received" -)"
echo "$text" | sed '/^\s*$/d'
status=0
for expected in "なまえ" "カップスで いんさつ" "にぎょうめ" "さんぎょうめ" "- 1 -"; do
    if ! grep -qF -- "$expected" <<<"$text"; then
        echo "FAIL: \"$expected\" is not on the printed page"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "PASS: the printout arrived through CUPS"
exit $status
