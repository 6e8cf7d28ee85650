# Shared by the shell tests that drive the real program on a virtual screen with the openbox
# window manager: starting both, waiting, keys and typing, the program's windows, the clipboard.
# Source it after setting `work` (a temporary folder the caller removes) and `build`.
# shellcheck shell=bash

export LANG=C.UTF-8 LC_ALL=C.UTF-8
xvfb_pid=""
wm_pid=""
app_pid=""

skip_or_fail() {
    if [ "${CI:-}" = "true" ]; then
        echo "FAIL: $1"
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip_or_fail "$tool is not installed"
    done
}

stop_session() {
    local pid
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null
    done
}

# On failure: what was on the screen and what the program said.
fail() {
    echo "FAIL: $*"
    if [ -n "${DISPLAY:-}" ]; then
        echo "visible windows:"
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\""
        done
        echo "active window: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\""
    fi
    [ -s "$work/app.log" ] && { echo "program output:"; sed 's/^/  /' "$work/app.log"; }
    exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; false on timeout.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}
# poll SECONDS DESCRIPTION COMMAND...: the same, failing the test on timeout.
poll() {
    local seconds="$1" what="$2"
    shift 2
    wait_until "$seconds" "$@" || fail "waited ${seconds} s for $what"
}

active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }
active_is() { [ "$(active_name)" = "$1" ]; }
active_matches() { [[ "$(active_name)" =~ $1 ]]; }
program_windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null; }
has_window() { [ -n "$(program_windows "$1")" ]; }
keys() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 30 "$1"; }
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')" = "$1" ]; }

# Gives every non-ASCII character of the arguments a key of its own, so that xdotool never
# rebinds a key between a press and the program reading it.
bind_characters() {
    local text="$*" c code i
    local -A seen=()
    local -a wanted=()
    for ((i = 0; i < ${#text}; i++)); do
        c="${text:i:1}"
        printf -v code '%d' "'$c"
        if [ "$code" -gt 127 ] && [ -z "${seen[$code]:-}" ]; then
            seen[$code]=1
            wanted+=("$code")
        fi
    done
    local -a free
    mapfile -t free < <(xmodmap -pke | awk '$1 == "keycode" && $2 > 8 && (NF == 3 || $4 ~ /^XF86/) { print $2 }')
    [ "${#free[@]}" -ge "${#wanted[@]}" ] || fail "only ${#free[@]} free keys for ${#wanted[@]} characters"
    local -a expressions=()
    for ((i = 0; i < ${#wanted[@]}; i++)); do
        printf -v c 'U%04X' "${wanted[i]}"
        expressions+=(-e "keycode ${free[i]} = $c $c")
    done
    xmodmap "${expressions[@]}" || fail "xmodmap cannot bind the characters"
}

# start_session WIDTH HEIGHT: Xvfb on a free display, then openbox managing it.
start_session() {
    Xvfb -displayfd 5 -noreset -screen 0 "${1}x${2}x24" -nolisten tcp 5>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display_ready() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
    poll 10 "Xvfb to start" display_ready
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; skip_or_fail "Xvfb does not start"; }
    export DISPLAY=":$(head -n 1 "$work/display")"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    poll 10 "openbox to manage the screen" wm_running
    export QT_QPA_PLATFORM=xcb
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
}
