#!/usr/bin/env bash
# A printout through a real CUPS: a private cupsd with a raw queue whose device is a socket
# printer on 127.0.0.1, made the default. The editor's main window names the queue in its status
# bar, prints through the real print dialog, and what arrives on the socket is read back as PDF.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) only outside CI when no cupsd can
# be started at all.
set -uo pipefail

build="${2:?build folder}"
driver="$build/tests/printing_drv_CupsPrint"
queue="fudemoko-test"

# shellcheck source=tests/common/tools.sh
source "$(dirname "$0")/../common/tools.sh"

[ -x "$driver" ] || { echo "FAIL: $driver is not built"; exit 1; }
require_tools cupsd
for tool in lpadmin lpstat pdftotext python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done

work="$(mktemp -d /tmp/fudemoko-cups.XXXXXX)"
chmod 755 "$work"
cupsd_pid=""
listener_pid=""
cleanup() {
    [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
cups_port="$(free_port)"
printer_port="$(free_port)"

mkdir -p "$work/etc" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/home"
chmod -R 777 "$work/spool" "$work/cache" "$work/log"
if [ "$(id -u)" -eq 0 ]; then
    user=lp; group=lp
else
    user="$(id -un)"; group="$(id -gn)"
fi
cat > "$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
User $user
Group $group
FileDevice No
CONF
cat > "$work/etc/cupsd.conf" <<CONF
LogLevel info
Listen 127.0.0.1:$cups_port
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF

export CUPS_SERVER="127.0.0.1:$cups_port"
export HOME="$work/home"   # no user printer defaults from elsewhere
cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
up=0
for _ in $(seq 1 50); do
    if lpstat -r 2>/dev/null | grep -q "is running"; then up=1; break; fi
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.2
done
if [ "$up" -ne 1 ]; then
    cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tail -20
    cupsd_pid=""
    skip_or_fail "cupsd could not be started"
fi

# The socket printer: takes one connection and keeps every byte that arrives.
python3 - "$printer_port" "$work/received" <<'PY' &
import socket, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", int(sys.argv[1])))
server.listen(1)
server.settimeout(120)
conn, _ = server.accept()
with open(sys.argv[2], "wb") as out:
    while True:
        data = conn.recv(65536)
        if not data:
            break
        out.write(data)
conn.close()
PY
listener_pid=$!

lpadmin -p "$queue" -E -v "socket://127.0.0.1:$printer_port" -m raw 2>"$work/log/lpadmin.err" \
    || { cat "$work/log/lpadmin.err"; echo "FAIL: lpadmin could not add the queue"; exit 1; }
lpadmin -d "$queue" || { echo "FAIL: lpadmin could not make the queue the default"; exit 1; }
lpstat -d

QT_QPA_PLATFORM=offscreen timeout 120 "$driver" "$queue" || { echo "FAIL: the editor did not print"; exit 1; }

# The job goes through the scheduler to the socket; the listener ends when it has it all.
for _ in $(seq 1 300); do
    kill -0 "$listener_pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$listener_pid" 2>/dev/null; then
    lpstat -W all -o
    tail -20 "$work/log/error_log"
    echo "FAIL: nothing arrived at the socket printer"
    exit 1
fi
wait "$listener_pid"
listener_pid=""

head -c 5 "$work/received" | grep -q '%PDF-' || { echo "FAIL: what arrived is not a PDF"; exit 1; }
text="$(pdftotext -layout "$work/received" -)"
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
