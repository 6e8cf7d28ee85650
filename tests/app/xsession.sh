# Shared by the shell tests that drive the real program on a virtual screen with the openbox
# window manager: starting both, waiting, keys and typing, the program's windows, the clipboard.
# Source it after setting `work` (a temporary folder the caller removes) and `build`; on failure
# a picture of the screen goes to $build/Testing/<test>-failure.png.
# shellcheck shell=bash disable=SC2154 # work, build and shots are the caller's

# shellcheck source=tests/common/tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common/tools.sh"

# Characters, not bytes, for the scripts, xdotool and the program.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
xvfb_pid=""
wm_pid=""
app_pid=""
main_win=""

stop_session() {
    local pid
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && wait "$pid" 2>/dev/null
    done
}

# On failure: what was on the screen and what the program said, kept outside the removed work
# folder.
fail() {
    echo "FAIL: $*"
    if [ -n "$xvfb_pid" ] && [ -n "${DISPLAY:-}" ]; then
        echo "visible windows:"
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\""
        done
        echo "active window: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\""
        local picture
        picture="$build/Testing/$(basename "$0" .test.sh)-failure.png"
        mkdir -p "$build/Testing"
        import -window root "$picture" 2>/dev/null && echo "screen: $picture"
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

program_running() { kill -0 "$app_pid" 2>/dev/null; }
active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }
active_id() { xdotool getactivewindow 2>/dev/null; }
active_is() { [ "$(active_name)" = "$1" ]; }
active_matches() { [[ "$(active_name)" =~ $1 ]]; }
# The program's visible windows whose name matches the regular expression.
program_windows() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null; }
has_window() { [ -n "$(program_windows "$1")" ]; }
no_window() { [ -z "$(program_windows "$1")" ]; }
# True once the program shows its main window, whose id it then keeps in main_win.
main_window_up() { main_win="$(program_windows '^フデモコ３' | head -n 1)"; [ -n "$main_win" ]; }
main_title_is() { [ "$(xdotool getwindowname "$main_win" 2>/dev/null)" = "$1" ]; }
# A dialog of the program that has the focus: active, and not the main window.
dialog_active() { [ "$(active_id)" != "$main_win" ] && active_matches "$1"; }
dialog_gone() { ! dialog_active "$1"; }
# dismiss PATTERN: presses Escape until the active dialog matching PATTERN is gone. A dialog that
# a busy machine is still building when it becomes active may not take the first key; a key
# again is sent only while it is still there.
dismiss() {
    for _ in 1 2 3 4 5; do
        keys Escape
        wait_until 3 dialog_gone "$1" && return 0
    done
    fail "the dialog $1 does not close with Esc"
}

keys() { xdotool key --delay 60 "$@"; }
# The number of viewable windows at the top of the screen: the window manager's frames and the
# menus, which are drawn straight on the screen and so add one each while they are open.
mapped_windows() {
    xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }' | while read -r id; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done | wc -l
}
mapped_is() { [ "$(mapped_windows)" -eq "$1" ]; }
mapped_above() { [ "$(mapped_windows)" -gt "$1" ]; }
# menu KEYS ITEM: opens a menu with KEYS (alt+f), waits until it is shown, then presses ITEM's
# key, so a busy machine cannot send the item's key before the menu is there to take it.
menu() {
    local before
    before="$(mapped_windows)"
    keys "$1"
    poll 10 "the menu of $1 to open" mapped_above "$before"
    keys "$2"
}
# Every character typed has its own key (see bind_characters), so typing is plain key presses.
type_text() { xdotool type --delay 30 "$1"; }
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')" = "$1" ]; }

# file_is PATH TEXT: PATH holds TEXT in code page 932 with CR LF line ends.
file_is() {
    [ -f "$1" ] || return 1
    printf '%s' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$work/expected" || return 1
    cmp -s "$1" "$work/expected"
}

# run_program [BINARY]: starts the program (by default $app_bin), its output added to app.log.
run_program() {
    "${1:-$app_bin}" >>"$work/app.log" 2>&1 &
    app_pid=$!
}

# Activates a program window by its exact name and waits until it has the focus.
focus_window() {
    local id
    id="$(program_windows "^$1\$" | head -n 1)"
    [ -n "$id" ] || fail "no window \"$1\" to activate"
    xdotool windowactivate "$id" 2>/dev/null
    poll 10 "\"$1\" to take the focus" active_is "$1"
}

# shrink_screenshots NAME...: the pictures $shots/NAME.png made fit for the README: at most
# 1024 pixels wide, 256-colour PNG.
shrink_screenshots() {
    local picture
    for picture in "$@"; do
        [ -s "$shots/$picture.png" ] || fail "screenshot $picture.png is missing"
        convert "$shots/$picture.png" -resize '1024x>' -strip -colors 256 "PNG8:$shots/$picture.png" ||
            fail "cannot shrink $picture.png"
    done
}

# Gives every non-ASCII character of the arguments a key of its own in the keyboard map, taken
# from the unused and multimedia keys (not key code 8, xdotool's own spare). Left to itself,
# xdotool binds each such character to one spare key just before pressing it; when the program
# reads a press after the next rebinding, it sees another character or none, and a character
# goes missing now and then.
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

# start_screen WIDTH HEIGHT: Xvfb on a display it picks itself and reports once it listens. No
# reset when the last client leaves: key bindings made before any other client connects stay.
start_screen() {
    Xvfb -displayfd 5 -noreset -screen 0 "${1}x${2}x24" -nolisten tcp 5>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display_ready() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
    poll 10 "Xvfb to start" display_ready
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; skip_or_fail "Xvfb does not start"; }
    export DISPLAY=":$(head -n 1 "$work/display")"
}

# start_window_manager: openbox managing the screen, and the program told to use it.
start_window_manager() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    poll 10 "openbox to manage the screen" wm_running
    export QT_QPA_PLATFORM=xcb
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
}

# start_session WIDTH HEIGHT: the screen, then the window manager.
start_session() {
    start_screen "$1" "$2"
    start_window_manager
}
