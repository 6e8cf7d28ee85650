# A private CUPS for the printing tests: its own cupsd on a free port of 127.0.0.1 with its folders
# under $work/cups, and socket printers on 127.0.0.1 that keep every byte of the job they get.
# Source it after setting `work` (a temporary folder the caller removes); call stop_cups on exit.
# shellcheck shell=bash disable=SC2154 # work is the caller's

# shellcheck source=tests/common/tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/tools.sh"

cupsd_pid=""
listener_pid=""
# The device URI of the latest socket printer.
printer_uri=""
# What start_cups's socket printer received.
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

# start_cupsd: the scheduler alone, with no queue; every program started afterwards asks it
# (CUPS_SERVER and HOME, for no user printer defaults from elsewhere, are exported). Skips (or
# fails in CI) when it cannot start.
start_cupsd() {
    local cups_port user group root="$work/cups"
    require_tools cupsd
    local tool
    for tool in lpadmin lpstat python3; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
    done
    cups_port="$(free_port)"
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
    export HOME="$root/home"
    cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
    cupsd_pid=$!
    local _
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && return 0
        kill -0 "$cupsd_pid" 2>/dev/null || break
        sleep 0.2
    done
    cat "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null | tail -20
    cupsd_pid=""
    skip_or_fail "cupsd could not be started"
}

# socket_printer FILE: a printer on a free port of 127.0.0.1 that takes one job and keeps every
# byte of it in FILE; sets printer_uri and listener_pid. The listener ends when the job has
# arrived; one left waiting by an earlier printer is stopped first.
socket_printer() {
    local port
    port="$(free_port)"
    [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null
    python3 - "$port" "$1" <<'PY' &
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
    printer_uri="socket://127.0.0.1:$port"
}

# default_queue QUEUE LPADMIN_OPTIONS...: QUEUE (made anew) printing to the latest socket printer,
# with the driver or options given, made the default printer.
default_queue() {
    local queue="$1" err="$work/cups/log/lpadmin.err"
    shift
    lpadmin -x "$queue" 2>/dev/null
    lpadmin -p "$queue" -E -v "$printer_uri" "$@" 2>"$err" ||
        { cat "$err"; echo "FAIL: lpadmin could not add $queue"; exit 1; }
    lpadmin -d "$queue" || { echo "FAIL: lpadmin could not make $queue the default"; exit 1; }
}

# start_cups QUEUE: the scheduler, a socket printer keeping its job in $cups_received, and QUEUE,
# a raw queue to it, the default printer of every program started afterwards.
start_cups() {
    start_cupsd
    cups_received="$work/cups/received"
    socket_printer "$cups_received"
    default_queue "$1" -m raw
}

# printout_arrived: true once the socket printer has the whole job (its listener has ended).
printout_arrived() {
    [ -n "$listener_pid" ] && ! kill -0 "$listener_pid" 2>/dev/null
}

# wait_for_printout SECONDS: waits until the socket printer has the whole job; false when it has
# not come by then.
wait_for_printout() {
    local deadline=$((SECONDS + $1))
    until printout_arrived; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
}

# cups_log: the jobs and the end of the scheduler's log, for a failure report.
cups_log() {
    lpstat -W all -o 2>/dev/null
    tail -20 "$work/cups/log/error_log" 2>/dev/null
}
