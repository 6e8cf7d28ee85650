# A private CUPS for printing tests: its own cupsd on a free port with a raw queue whose device is
# a socket printer on 127.0.0.1, made the default; what the queue prints is kept in a file.
# Source it after setting `work` (a temporary folder the caller removes); call stop_cups on exit.
# shellcheck shell=bash disable=SC2154 # work is the caller's

# shellcheck source=tests/common/tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/tools.sh"

cupsd_pid=""
listener_pid=""
# The bytes the socket printer received.
cups_received=""

stop_cups() {
    [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    listener_pid=""
    cupsd_pid=""
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# start_cups QUEUE: the scheduler, the socket printer and QUEUE, the default printer of every
# program started afterwards (CUPS_SERVER and HOME are exported).
start_cups() {
    local queue="$1" cups_port printer_port user group root="$work/cups"
    require_tools cupsd
    local tool
    for tool in lpadmin lpstat python3; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
    done
    cups_port="$(free_port)"
    printer_port="$(free_port)"
    mkdir -p "$root/etc" "$root/spool/tmp" "$root/cache" "$root/state" "$root/log" "$root/home"
    chmod 755 "$work" "$root"
    chmod -R 777 "$root/spool" "$root/cache" "$root/log"
    if [ "$(id -u)" -eq 0 ]; then
        user="lp"; group="lp"
    else
        user="$(id -un)"; group="$(id -gn)"
    fi
    cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
SystemGroup root
User $user
Group $group
FileDevice No
CONF
    cat >"$root/etc/cupsd.conf" <<CONF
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
    export HOME="$root/home" # no user printer defaults from elsewhere
    cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
    cupsd_pid=$!
    local up=0
    for _ in $(seq 1 50); do
        if lpstat -r 2>/dev/null | grep -q "is running"; then up=1; break; fi
        kill -0 "$cupsd_pid" 2>/dev/null || break
        sleep 0.2
    done
    if [ "$up" -ne 1 ]; then
        cat "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null | tail -20
        cupsd_pid=""
        skip_or_fail "cupsd could not be started"
    fi

    # The socket printer: takes one connection and keeps every byte that arrives.
    cups_received="$root/received"
    python3 - "$printer_port" "$cups_received" <<'PY' &
import socket, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", int(sys.argv[1])))
server.listen(1)
server.settimeout(300)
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

    lpadmin -p "$queue" -E -v "socket://127.0.0.1:$printer_port" -m raw 2>"$root/log/lpadmin.err" ||
        { cat "$root/log/lpadmin.err"; echo "FAIL: lpadmin could not add the queue"; exit 1; }
    lpadmin -d "$queue" || { echo "FAIL: lpadmin could not make the queue the default"; exit 1; }
}

# printout_arrived: true once the socket printer has the whole job (its listener has ended).
printout_arrived() {
    [ -n "$listener_pid" ] && ! kill -0 "$listener_pid" 2>/dev/null
}

# cups_log: the end of the scheduler's log, for a failure report.
cups_log() {
    lpstat -W all -o 2>/dev/null
    tail -20 "$work/cups/log/error_log" 2>/dev/null
}
