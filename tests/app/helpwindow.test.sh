#!/usr/bin/env bash
# The help window of the real program on a virtual screen with a window manager: it runs in its
# own viewer process, is owned by the main window (WM_TRANSIENT_FOR, so a click on the maximised
# main window does not bury it) and carries the program's icon. The help file beside the program
# is damaged the way that made chmlib divide by zero; the viewer says it cannot read it. Then the
# viewer is killed as a crashing chmlib would kill it, and the program lives on with its text.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) only outside CI when a tool is missing.
set -uo pipefail

app_bin="${1:?fudemoko binary}"
build="${2:?build folder}"
work="$(mktemp -d /tmp/fudemoko-helpwindow.XXXXXX)"
# shellcheck source=tests/app/xsession.sh
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$work"' EXIT

require_tools Xvfb openbox xdotool xclip xprop pgrep
viewer_bin="$(dirname "$app_bin")/fudemoko-help"
[ -x "$app_bin" ] && [ -x "$viewer_bin" ] || fail "fudemoko or fudemoko-help is not built"

# --- The program beside a damaged help file ------------------------------------------------------

mkdir -p "$work/program" "$work/config"
cp "$app_bin" "$viewer_bin" "$work/program/" || fail "cannot copy the program"
cp "$build/fudemoko.chm" "$work/program/fudemoko.chm" || fail "no built help file"
# The LZXC window size (12 bytes after its signature): 02 -> 00.
lzxc="$(grep -obUa LZXC "$work/program/fudemoko.chm" | head -n 1 | cut -d: -f1)"
[ -n "$lzxc" ] || fail "no LZXC control data in the help file"
[ "$(od -An -tx1 -j $((lzxc + 12)) -N1 "$work/program/fudemoko.chm" | tr -d ' ')" = "02" ] ||
    fail "the window size byte is not 02"
printf '\000' | dd of="$work/program/fudemoko.chm" bs=1 seek=$((lzxc + 12)) conv=notrunc status=none

start_session 1024 768
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
run_program "$work/program/fudemoko"
poll 15 "the main window" main_window_up
poll 10 "the main window with its empty document" main_title_is "フデモコ３ - [なまえ　なし]"
active_is_main() { [ "$(active_id)" = "$main_win" ]; }
poll 10 "the main window to take the focus" active_is_main

text="help stays apart 123"
type_text "$text"

# --- The help item: a viewer process, its window owned by the main window -------------------------

keys alt+h h
viewer_started() { viewer_pid="$(pgrep -P "$app_pid" -x fudemoko-help | head -n 1)"; [ -n "$viewer_pid" ]; }
poll 10 "the help viewer process" viewer_started
help_up() { help_win="$(xdotool search --all --onlyvisible --pid "$viewer_pid" --name 'ヘルプ' 2>/dev/null | head -n 1)"; [ -n "$help_win" ]; }
poll 15 "the help window" help_up
[ "$(xdotool getwindowname "$help_win")" = "フデモコ３　ヘルプ　fudemoko.chm" ] ||
    fail "the help window is \"$(xdotool getwindowname "$help_win")\", not the unreadable file's"
echo "ok: the damaged help file is shown as unreadable in a viewer process ($viewer_pid)"

owner="$(xprop -id "$help_win" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')"
[ -n "$owner" ] && [ $((owner)) -eq "$main_win" ] ||
    fail "the help window's WM_TRANSIENT_FOR is \"$owner\", not the main window $(printf '0x%x' "$main_win")"
icon="$(xprop -id "$help_win" _NET_WM_ICON 2>/dev/null | head -c 200)"
[[ "$icon" == *"_NET_WM_ICON(CARDINAL) = "* ]] || fail "the help window has no program icon: $icon"
echo "ok: the help window is owned by the main window and has the program icon"

# A click on the maximised main window (its status bar) leaves the help window above it.
xdotool mousemove 40 750 click 1
sleep 0.5
stacked_above() {
    local order
    order="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')"
    local main_at=-1 help_at=-1 i=0 w
    for w in $order; do
        [ $((w)) -eq "$main_win" ] && main_at=$i
        [ $((w)) -eq "$help_win" ] && help_at=$i
        i=$((i + 1))
    done
    [ "$main_at" -ge 0 ] && [ "$help_at" -gt "$main_at" ]
}
poll 5 "the help window to stay above the main window" stacked_above
echo "ok: a click on the main window does not bury the help window"

# --- The viewer dies as chmlib would make it die: the program and its text live on --------------

kill -SEGV "$viewer_pid"
viewer_gone() { ! kill -0 "$viewer_pid" 2>/dev/null || [ "$(ps -o stat= -p "$viewer_pid" | cut -c1)" = Z ]; }
poll 10 "the viewer to end" viewer_gone
sleep 0.5
program_running || fail "the program died with its help viewer"
main_title_is "フデモコ３ - [なまえ　なし]" || fail "the main window is \"$(xdotool getwindowname "$main_win")\""
[ -z "$(program_windows '' | grep -vx "$main_win")" ] ||
    fail "the program shows a window besides its main window"
xdotool windowactivate "$main_win" 2>/dev/null
poll 10 "the main window to take the focus" active_is_main
keys ctrl+a ctrl+c
poll 10 "the document's text \"$text\" on the clipboard" clipboard_is "$text"
echo "ok: the program lives on with its text after its help viewer crashed"

# Help opens again in a fresh viewer.
keys alt+h h
viewer_again() { local p; p="$(pgrep -P "$app_pid" -x fudemoko-help | head -n 1)"; [ -n "$p" ] && [ "$p" != "$viewer_pid" ]; }
poll 10 "a fresh help viewer" viewer_again
echo "ok: help opens again"
exit 0
