#!/usr/bin/env bash
# The document windows and dialogs as a child meets them on a real X desktop (virtual screen,
# openbox window manager, keyboard and mouse): a right click in the text opens one menu and Esc
# closes it; Ctrl+F4 closes the active document after its question; the save dialog refuses a
# folder that does not exist; cascading two documents leaves both big enough to read, from the
# maximised and from the tiled state; Enter closes the about box.
# Args: the fudemoko binary, the build folder. Screenshots (cascade.png, about.png) go to
# $FUDEMOKO_SCREENSHOT_DIR when it is set. Exit 77 (skip) only outside CI when a tool is missing.
set -uo pipefail

app_bin="${1:?fudemoko binary}"
build="${2:?build folder}"
work="$(mktemp -d /tmp/fudemoko-windows.XXXXXX)"
# shellcheck source=tests/app/xsession.sh
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$work"' EXIT

[ -x "$app_bin" ] || fail "$app_bin is not built"
require_tools Xvfb openbox xdotool xprop xwininfo import convert

shots="${FUDEMOKO_SCREENSHOT_DIR:-$work/shots}"
mkdir -p "$shots" "$work/config"

# share COLOUR: the share of the main window's pixels in that colour, 0 to 1.
share() {
    import -window root "$work/screen.png" 2>/dev/null || return 1
    convert "$work/screen.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean]' info: 2>/dev/null
}
at_least() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v >= l) }'; }
at_most() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v <= l) }'; }

# --- The virtual screen, the window manager, the program ----------------------------------------

start_session 1024 768
export XDG_CONFIG_HOME="$work/config"
unset QT_IM_MODULE
run_program
poll 15 "the main window" main_window_up
poll 10 "the main window with its document" main_title_is "フデモコ３ - [なまえ　なし]"
poll 10 "the main window to take the focus" active_is "フデモコ３ - [なまえ　なし]"

# --- A right click in the text: one menu, and one Esc closes it ---------------------------------

type_text "neko"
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
menu alt+f n
poll 10 "a new document" main_title_is "フデモコ３ - [なまえ　なし]"
poll 10 "the new document to have the focus" active_is "フデモコ３ - [なまえ　なし]"
keys ctrl+s
poll 10 "the save dialog" dialog_active 'ほぞん'
save_dialog="$(active_id)"
type_text "$work/nai/name.txt"
keys Return
refused() { [ "$(active_id)" != "$save_dialog" ] && [ "$(active_id)" != "$main_win" ]; }
poll 10 "the save dialog's message about the missing folder" refused
keys Return
save_dialog_active() { [ "$(active_id)" = "$save_dialog" ]; }
poll 10 "the save dialog to take the focus again" save_dialog_active
has_window 'ほぞん' || fail "the save dialog closed on a missing folder"
keys Escape
poll 10 "the save dialog to close" no_window 'ほぞん'
[ ! -e "$work/nai" ] || fail "a missing folder was made"
main_title_is "フデモコ３ - [なまえ　なし]" || fail "the caption changed: $(xdotool getwindowname "$main_win")"
echo "ok: the save dialog refused a name in a missing folder and kept the caption"

# --- Cascade two documents, from maximised and from tiled ---------------------------------------

poll 10 "the document to have the focus" active_is "フデモコ３ - [なまえ　なし]"
keys ctrl+n
# cascade_shown: true once two cascaded windows show their text, noting the shares it saw.
cascade_shown() {
    white="$(share '#FFFFFF')"
    yellow="$(share '#FFFFC0')"
    # Two windows of two thirds of the area cover about half the screen with white text boxes
    # and leave some of the pale yellow area behind them; bare title bars leave no white.
    at_least "${white:-0}" 0.30 && at_least "${yellow:-0}" 0.05 && at_most "${yellow:-1}" 0.60
}
check_cascade() {
    wait_until 10 cascade_shown ||
        fail "$1: text boxes cover ${white:-none} of the screen, the document area ${yellow:-none}"
    echo "ok: cascade $1: white share $white, background share $yellow"
}
menu alt+w k
check_cascade "from maximised"
import -window root "$shots/cascade.png" || fail "no screenshot cascade.png"
menu alt+w n
tiled() { ! cascade_shown; }
poll 10 "the windows to tile" tiled
menu alt+w k
check_cascade "from tiled"
# The active document is on top and has the keyboard: typing goes into it.
type_text "inu"

# --- Enter closes the about box -----------------------------------------------------------------

menu alt+h a
poll 10 "the about box" dialog_active '^バージョンについて$'
sleep 0.3
import -window root "$shots/about.png" 2>/dev/null || fail "no screenshot about.png"
keys Return
poll 10 "Enter to close the about box" no_window '^バージョンについて$'
echo "ok: Enter closed the about box"

shrink_screenshots cascade about
echo "PASS"
