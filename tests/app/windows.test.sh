#!/usr/bin/env bash
# The document windows and dialogs as a child meets them on a real X desktop (virtual screen,
# openbox window manager, keyboard and mouse): a right click in the text opens one menu and Esc
# closes it; Ctrl+F4 closes the active document after its question; the save dialog refuses a
# folder that does not exist; cascading two documents leaves both big enough to read, from the
# maximised and from the tiled state; Enter closes the about box.
# Args: the fudemoko binary, the build folder. Screenshots (cascade.png, about.png) go to
# $FUDEMOKO_SCREENSHOT_DIR when it is set. Exit 77 (skip) only outside CI when a tool is missing.
set -uo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8

app_bin="${1:?fudemoko binary}"
build="${2:?build folder}"

skip_or_fail() {
    if [ "${CI:-}" = "true" ]; then
        echo "FAIL: $1"
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}

[ -x "$app_bin" ] || { echo "FAIL: $app_bin is not built"; exit 1; }
for tool in Xvfb openbox xdotool xprop import convert; do
    command -v "$tool" >/dev/null || skip_or_fail "$tool is not installed"
done

work="$(mktemp -d /tmp/fudemoko-windows.XXXXXX)"
shots="${FUDEMOKO_SCREENSHOT_DIR:-$work/shots}"
mkdir -p "$shots" "$work/config"
xvfb_pid=""
wm_pid=""
app_pid=""

cleanup() {
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -n "${DISPLAY:-}" ]; then
        echo "active window: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\""
        mkdir -p "$build/Testing"
        import -window root "$build/Testing/windows-failure.png" 2>/dev/null &&
            echo "screen: $build/Testing/windows-failure.png"
    fi
    [ -s "$work/app.log" ] && { echo "program output:"; sed 's/^/  /' "$work/app.log"; }
    exit 1
}

wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}
poll() {
    local seconds="$1" what="$2"
    shift 2
    wait_until "$seconds" "$@" || fail "waited ${seconds} s for $what"
}

active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }
active_id() { xdotool getactivewindow 2>/dev/null; }
active_is() { [ "$(active_name)" = "$1" ]; }
program_windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null; }
has_window() { [ -n "$(program_windows "$1")" ]; }
no_window() { [ -z "$(program_windows "$1")" ]; }
main_title_is() { [ "$(xdotool getwindowname "$main_win" 2>/dev/null)" = "$1" ]; }
dialog_active() { [ "$(active_id)" != "$main_win" ] && [[ "$(active_name)" =~ $1 ]]; }
keys() { xdotool key --delay 60 "$@"; }
# Every mapped top-level window of the X screen: menus are override-redirect windows that the
# window manager does not list, so they are counted here.
mapped_windows() {
    xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }' | while read -r id; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done | wc -l
}
mapped_is() { [ "$(mapped_windows)" -eq "$1" ]; }

# share COLOUR: the share of the main window's pixels in that colour, 0 to 1.
share() {
    import -window root "$work/screen.png" 2>/dev/null || return 1
    convert "$work/screen.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean]' info: 2>/dev/null
}
at_least() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v >= l) }'; }
at_most() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v <= l) }'; }

# --- The virtual screen, the window manager, the program ----------------------------------------

command -v xwininfo >/dev/null || skip_or_fail "xwininfo is not installed"
Xvfb -displayfd 5 -noreset -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_ready() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
poll 10 "Xvfb to start" display_ready
kill -0 "$xvfb_pid" 2>/dev/null || skip_or_fail "Xvfb does not start"
export DISPLAY=":$(head -n 1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll 10 "openbox to manage the screen" wm_running

export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_IM_MODULE
"$app_bin" >"$work/app.log" 2>&1 &
app_pid=$!
main_up() { has_window '^フデモコ３'; }
poll 15 "the main window" main_up
main_win="$(program_windows '^フデモコ３' | head -n 1)"
poll 10 "the main window with its document" main_title_is "フデモコ３ - [なまえ　なし]"
poll 10 "the main window to take the focus" active_is "フデモコ３ - [なまえ　なし]"

# --- A right click in the text: one menu, and one Esc closes it ---------------------------------

xdotool type --delay 30 "neko"
sleep 0.3
before="$(mapped_windows)"
xdotool mousemove --window "$main_win" 400 300 click 3
poll 5 "a menu to open" mapped_is $((before + 1))
sleep 0.5
[ "$(mapped_windows)" -eq $((before + 1)) ] || fail "a right click opened $(($(mapped_windows) - before)) menus"
keys Escape
poll 5 "Esc to close the menu" mapped_is "$before"
echo "ok: a right click in the text opened one menu; Esc closed it"

# --- Ctrl+F4 closes the active document, after its question -------------------------------------

keys ctrl+F4
poll 10 "the close question" dialog_active '^なまえ　なし$'
keys alt+n
poll 10 "the document to close" main_title_is "フデモコ３"
echo "ok: Ctrl+F4 asked about the changed document and closed it"

# --- The save dialog refuses a folder that does not exist ---------------------------------------

poll 10 "the main window to have the focus" active_is "フデモコ３"
keys alt+f
sleep 0.3
keys n
poll 10 "a new document" main_title_is "フデモコ３ - [なまえ　なし]"
poll 10 "the new document to have the focus" active_is "フデモコ３ - [なまえ　なし]"
keys ctrl+s
poll 10 "the save dialog" dialog_active '保存'
save_dialog="$(active_id)"
xdotool type --delay 30 "$work/nai/name.txt"
keys Return
refused() { [ "$(active_id)" != "$save_dialog" ] && [ "$(active_id)" != "$main_win" ]; }
poll 10 "the save dialog's message about the missing folder" refused
keys Return
save_dialog_active() { [ "$(active_id)" = "$save_dialog" ]; }
poll 10 "the save dialog to take the focus again" save_dialog_active
has_window '保存' || fail "the save dialog closed on a missing folder"
keys Escape
poll 10 "the save dialog to close" no_window '保存'
[ ! -e "$work/nai" ] || fail "a missing folder was made"
main_title_is "フデモコ３ - [なまえ　なし]" || fail "the caption changed: $(xdotool getwindowname "$main_win")"
echo "ok: the save dialog refused a name in a missing folder and kept the caption"

# --- Cascade two documents, from maximised and from tiled ---------------------------------------

poll 10 "the document to have the focus" active_is "フデモコ３ - [なまえ　なし]"
keys ctrl+n
sleep 0.5
check_cascade() {
    local white yellow
    white="$(share '#FFFFFF')"
    yellow="$(share '#FFFFC0')"
    # Two windows of two thirds of the area cover about half the screen with white text boxes
    # and leave some of the pale yellow area behind them; bare title bars leave no white.
    at_least "${white:-0}" 0.30 || fail "$1: the text boxes cover only ${white:-none} of the screen"
    at_least "${yellow:-0}" 0.05 || fail "$1: no document area shows beside the windows (${yellow:-none})"
    at_most "${yellow:-1}" 0.60 || fail "$1: the document area is bare (${yellow:-none})"
    echo "ok: cascade $1: white share $white, background share $yellow"
}
keys alt+w
sleep 0.3
keys k
sleep 1
check_cascade "from maximised"
import -window root "$shots/cascade.png" || fail "no screenshot cascade.png"
keys alt+w
sleep 0.3
keys n
sleep 1
keys alt+w
sleep 0.3
keys k
sleep 1
check_cascade "from tiled"
# The active document is on top and has the keyboard: typing goes into it.
xdotool type --delay 30 "inu"

# --- Enter closes the about box -----------------------------------------------------------------

keys alt+h
sleep 0.3
keys a
poll 10 "the about box" dialog_active '^バージョンについて$'
sleep 0.3
import -window root "$shots/about.png" 2>/dev/null || fail "no screenshot about.png"
keys Return
poll 10 "Enter to close the about box" no_window '^バージョンについて$'
echo "ok: Enter closed the about box"

for picture in cascade about; do
    convert "$shots/$picture.png" -resize '1024x>' -strip -colors 256 "PNG8:$shots/$picture.png" ||
        fail "cannot shrink $picture.png"
done
echo "PASS"
