#!/usr/bin/env bash
# The small restore button at the right of the menu bar, clicked from the maximised state on a
# real X screen with the openbox window manager, with one and with three document windows: each
# window keeps a text area to read and type in (two thirds of the document area each way), not a
# bare title bar.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) only outside CI when a tool is
# missing.
set -uo pipefail

build="${2:?build folder}"
driver="$build/tests/app_drv_RestoreWindows"
work="$(mktemp -d /tmp/fudemoko-restore.XXXXXX)"
# shellcheck source=tests/app/xsession.sh
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$work"' EXIT

[ -x "$driver" ] || fail "$driver is not built"
require_tools Xvfb openbox xdotool xprop

start_session 1024 768
export XDG_CONFIG_HOME="$work/config"
for documents in 1 3; do
    timeout 60 "$driver" "$documents" >"$work/app.log" 2>&1 || fail "restore with $documents document window(s)"
    sed 's/^/  /' "$work/app.log"
    echo "ok: restore with $documents document window(s) left every text area readable"
done
echo "PASS"
