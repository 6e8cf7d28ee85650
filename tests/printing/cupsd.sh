# For the shell tests that print through a real CUPS: a private cupsd of their own on a free port
# of 127.0.0.1, with its own folders under WORK, and socket printers that keep what they get.
# shellcheck shell=bash
# Needs tests/common/tools.sh sourced first.

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# start_cupsd WORK: starts the scheduler, exports CUPS_SERVER and HOME (no user printer
# defaults from elsewhere) and sets cupsd_pid; skips (or fails in CI) when it cannot start.
start_cupsd() {
    local work="$1" user group port
    port="$(free_port)"
    mkdir -p "$work/etc" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/home"
    chmod 755 "$work"
    chmod -R 777 "$work/spool" "$work/cache" "$work/log"
    if [ "$(id -u)" -eq 0 ]; then
        user="lp"; group="lp"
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
Listen 127.0.0.1:$port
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
    export CUPS_SERVER="127.0.0.1:$port"
    export HOME="$work/home"
    cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
    cupsd_pid=$!
    local _
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && return 0
        kill -0 "$cupsd_pid" 2>/dev/null || break
        sleep 0.2
    done
    cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tail -20
    cupsd_pid=""
    skip_or_fail "cupsd could not be started"
}

# socket_printer PORT FILE: a printer on 127.0.0.1:PORT that takes one job and keeps every byte
# of it in FILE; sets listener_pid. The listener ends when the job has arrived.
socket_printer() {
    python3 - "$1" "$2" <<'PY' &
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
}

# wait_for_listener: waits (at most a minute) until the socket printer has the whole job.
wait_for_listener() {
    local _
    for _ in $(seq 1 300); do
        kill -0 "$listener_pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$listener_pid" 2>/dev/null; then
        lpstat -W all -o
        return 1
    fi
    wait "$listener_pid"
    listener_pid=""
}
