#!/usr/bin/env bash
# The real program on a virtual screen with a small window manager, driven by keyboard and mouse:
# the splash and the main window, typing Japanese text, saving and opening through the real file
# dialogs, the find and replace dialogs, the preview with its paging caption, the about box and
# the exit question. Results are read from the saved file's bytes, the window titles, the
# clipboard and the screen.
# Args: the fudemoko binary, the build folder. Screenshots go to $FUDEMOKO_SCREENSHOT_DIR when it
# is set, otherwise into the test's own temporary folder. Exit 77 (skip) only outside CI when a
# tool is missing.
set -uo pipefail
# Characters, not bytes, for this script, xdotool and the program.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

app_bin="${1:?fudemoko binary}"
build="${2:?build folder}"
screen_w=1024
screen_h=768

skip_or_fail() {
    if [ "${CI:-}" = "true" ]; then
        echo "FAIL: $1"
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}

[ -x "$app_bin" ] || { echo "FAIL: $app_bin is not built"; exit 1; }
for tool in Xvfb openbox xdotool xclip xprop import convert iconv cmp; do
    command -v "$tool" >/dev/null || skip_or_fail "$tool is not installed"
done

work="$(mktemp -d /tmp/fudemoko-realwindow.XXXXXX)"
shots="${FUDEMOKO_SCREENSHOT_DIR:-$work/shots}"
mkdir -p "$shots" "$work/config" "$work/files"
xvfb_pid=""
wm_pid=""
app_pid=""
main_win=""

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

# On failure: what was on the screen, kept outside the removed work folder.
fail() {
    echo "FAIL: $*"
    if [ -n "${DISPLAY:-}" ]; then
        echo "visible windows:"
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\""
        done
        echo "active window: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\""
        local picture="$build/Testing/realwindow-failure.png"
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
main_title_is() { [ "$(xdotool getwindowname "$main_win" 2>/dev/null)" = "$1" ]; }
# A dialog of the program that has the focus: active, and not the main window.
dialog_active() { [ "$(active_id)" != "$main_win" ] && active_matches "$1"; }

keys() { xdotool key --delay 60 "$@"; }
# Every character typed has its own key (see bind_characters), so typing is plain key presses.
type_text() { xdotool type --delay 30 "$1"; }

# Gives every non-ASCII character of the arguments a key of its own in the keyboard map, taken
# from the unused and multimedia keys (not key code 8, xdotool's own spare). Left to itself, xdotool binds each such character to one
# spare key just before pressing it; when the program reads a press after the next rebinding,
# it sees another character or none, and a character goes missing now and then.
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

# Activates a program window by its exact name and waits until it has the focus.
focus_window() {
    local id
    id="$(program_windows "^$1\$" | head -n 1)"
    [ -n "$id" ] || fail "no window \"$1\" to activate"
    xdotool windowactivate "$id" 2>/dev/null
    poll 10 "\"$1\" to take the focus" active_is "$1"
}

clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')" = "$1" ]; }
# Ctrl+C in the document and wait until the clipboard holds the expected text (CRs aside).
expect_copied() {
    keys ctrl+c
    wait_until 10 clipboard_is "$1" ||
        fail "the clipboard holds \"$(xclip -o -selection clipboard 2>/dev/null)\", not \"$1\""
}

# file_is PATH TEXT: PATH holds TEXT in code page 932 with CR LF line ends.
file_is() {
    [ -f "$1" ] || return 1
    printf '%s' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$work/expected" || return 1
    cmp -s "$1" "$work/expected"
}
show_file() { od -c "$1" | head -n 20; iconv -f CP932 -t UTF-8 "$1" 2>&1 | head -n 5; }

shot_screen() { import -window root "$shots/$1" || fail "no screenshot $1"; }

# What the test types; every character of it gets a key of its own below.
line1="きょうは　ねこと　あそんだ。"
line2="ネコは　Cat。"
saved="$work/files/にっき.txt"
long="$work/files/ながい.txt"
find_word="ねこ"
replace_word="いぬ"

# --- The virtual screen and the window manager -------------------------------------------------

# Xvfb picks a free display number itself and reports it once it listens. No reset when the last
# client leaves: the key bindings below are made before any other client connects.
Xvfb -displayfd 5 -noreset -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 5>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_ready() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
poll 10 "Xvfb to start" display_ready
kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; skip_or_fail "Xvfb does not start"; }
export DISPLAY=":$(head -n 1 "$work/display")"

bind_characters "$line1$line2$saved$long$find_word$replace_word"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll 10 "openbox to manage the screen" wm_running

# --- Start-up: splash, then the maximised main window -----------------------------------------

export QT_QPA_PLATFORM=xcb
# Its own data folder: no recovery file of another run comes back into this one.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
"$app_bin" >"$work/app.log" 2>&1 &
app_pid=$!

# The splash is the first and only window; the main window replaces it after a second.
splash_shown() { has_window '' && no_window '^フデモコ３'; }
poll 5 "the splash window" splash_shown
splash_win="$(program_windows '' | head -n 1)"
import -window "$splash_win" "$shots/splash.png" 2>/dev/null
no_window '^フデモコ３' || fail "the main window came before the splash could be captured"
# Most of the picture is the splash's pale yellow background.
yellow="$(convert "$shots/splash.png" -fill black +opaque '#FFFFC0' -fill white -opaque '#FFFFC0' \
    -format '%[fx:mean]' info: 2>/dev/null)"
awk -v f="${yellow:-0}" 'BEGIN { exit !(f > 0.6) }' ||
    fail "splash.png is not the splash (pale yellow share ${yellow:-none})"

main_up() { has_window '^フデモコ３'; }
poll 10 "the main window" main_up
main_win="$(program_windows '^フデモコ３' | head -n 1)"
splash_gone() { ! xdotool search --all --onlyvisible --pid "$app_pid" --name '' 2>/dev/null | grep -qx "$splash_win"; }
poll 5 "the splash to close" splash_gone
poll 10 "the main window with its empty document" main_title_is "フデモコ３ - [なまえ　なし]"
maximised() { xprop -id "$main_win" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_VERT; }
poll 10 "the main window to be maximised" maximised
poll 10 "the main window to take the focus" active_is "フデモコ３ - [なまえ　なし]"
echo "ok: splash, then the maximised main window \"$(xdotool getwindowname "$main_win")\""

# --- Typing Japanese, saving through the real save dialog --------------------------------------

type_text "$line1"
keys Return
type_text "$line2"
keys ctrl+a
expect_copied "$line1
$line2"
keys ctrl+End
echo "ok: Japanese text typed with xdotool type"
shot_screen main.png

keys ctrl+s
poll 10 "the save dialog" dialog_active '保存'
type_text "$saved"
keys Return
poll 10 "the document to take the file's name" main_title_is "フデモコ３ - [$saved]"
saved_right() { file_is "$saved" "$line1
$line2
"; }
wait_until 5 saved_right || { show_file "$saved"; fail "the saved file does not hold the typed text"; }
echo "ok: saved through the save dialog as code page 932 with CR LF"

# --- Closing the document with the mouse, opening it again through the open dialog ------------

poll 10 "the main window to have the focus" active_is "フデモコ３ - [$saved]"
# The maximised document's close box sits at the right end of the menu bar.
main_width="$(xdotool getwindowgeometry "$main_win" | awk '/Geometry/ { split($2, s, "x"); print s[1] }')"
xdotool mousemove --window "$main_win" $((main_width - 10)) 9 click 1
poll 10 "the document to close" main_title_is "フデモコ３"
# With no document open the main window's own menu is the one seen: Alt+F, then O.
poll 10 "the main window to have the focus" active_is "フデモコ３"
keys alt+f
sleep 0.3
keys o
poll 10 "the open dialog" dialog_active '開く'
type_text "$saved"
keys Return
poll 10 "the document to open" main_title_is "フデモコ３ - [$saved]"
poll 10 "the opened document to have the focus" active_is "フデモコ３ - [$saved]"
keys ctrl+a
expect_copied "$line1
$line2"
keys ctrl+Home
echo "ok: closed with the mouse, opened again through the open dialog with the same text"

# --- Find ---------------------------------------------------------------------------------------

keys ctrl+f
poll 10 "the find dialog" dialog_active '^もじをさがす$'
keys ctrl+a
type_text "$find_word"
keys alt+f
# After a search the document takes the focus and shows the found word selected.
poll 10 "the focus to return to the document" active_is "フデモコ３ - [$saved]"
expect_copied "$find_word"
shot_screen find.png
# Hiragana and katakana count as equal unless the dialog is told otherwise: the next click finds
# the katakana word on the second line.
focus_window "もじをさがす"
keys alt+f
poll 10 "the focus to return to the document" active_is "フデモコ３ - [$saved]"
expect_copied "ネコ"
# Alt+X is no menu's key while the document has the focus: it must not type an "x" over the
# found word.
keys alt+x
keys ctrl+a
expect_copied "$line1
$line2"
keys ctrl+Home
focus_window "もじをさがす"
keys alt+x
poll 10 "the find dialog to close" no_window '^もじをさがす$'
echo "ok: find dialog found ねこ, then ネコ; Alt+X in the document typed nothing"

# --- Replace all, then save over the file -------------------------------------------------------

poll 10 "the main window to have the focus" active_is "フデモコ３ - [$saved]"
keys ctrl+h
poll 10 "the replace dialog" dialog_active '^ことばのおきかえ$'
keys ctrl+a
type_text "$find_word"
keys alt+i
keys ctrl+a
type_text "$replace_word"
shot_screen replace.png
keys alt+a
done_message() { dialog_active '^フデモコ３$'; }
poll 10 "the message that replacing is over" done_message
keys Return
poll 10 "the message to close" no_window '^フデモコ３$'
focus_window "ことばのおきかえ"
keys alt+x
poll 10 "the replace dialog to close" no_window '^ことばのおきかえ$'
poll 10 "the main window to have the focus" active_is "フデモコ３ - [$saved]"
keys ctrl+s
poll 10 "the overwrite question" dialog_active '^うわがきしますか？$'
keys alt+y
# Replacing compares exactly: the katakana ネコ stays. The text read from the file ended its last
# line with CR LF, and a write adds one more.
replaced_right() { file_is "$saved" "きょうは　いぬと　あそんだ。
$line2

"; }
wait_until 10 replaced_right || { show_file "$saved"; fail "the file does not hold the replaced text"; }
echo "ok: replace all changed ねこ to いぬ and left ネコ, saved over the file"

# --- Preview of a two-page document -------------------------------------------------------------

for i in $(seq 1 90); do
    printf 'ぎょう%s　ながい　ぶんしょうの　ためしです。\r\n' "$i"
done | iconv -f UTF-8 -t CP932 >"$long"
poll 10 "the main window to have the focus" active_is "フデモコ３ - [$saved]"
keys ctrl+o
poll 10 "the open dialog" dialog_active '開く'
type_text "$long"
keys Return
poll 10 "the long document to open" main_title_is "フデモコ３ - [$long]"
poll 10 "the long document to have the focus" active_is "フデモコ３ - [$long]"
keys alt+f
sleep 0.3
keys v
first_page() { active_matches "^<プレビュー> $long \\[1/[0-9]+\\]\$"; }
poll 15 "the preview's first page" first_page
pages="$(active_name | sed -E 's/.*\[1\/([0-9]+)\]$/\1/')"
[ "$pages" -ge 2 ] || fail "the long document has only $pages preview page(s)"
keys alt+t
poll 10 "the preview's second page" active_is "<プレビュー> $long [2/$pages]"
shot_screen preview.png
keys alt+x
poll 10 "the preview to close" no_window '^<プレビュー>'
# The first document window was closed above, so reading the page-header option opened a new,
# empty one, which is now the active document.
poll 10 "the new first document window to have the focus" active_is "フデモコ３ - [なまえ　なし]"
# Back to the long document (Ctrl+Tab goes to the document active before), preview it once more:
# closing the preview gives the focus back to the previewed document, not to the first window in
# the frame.
keys ctrl+Tab
poll 10 "the long document to have the focus" active_is "フデモコ３ - [$long]"
keys alt+f
sleep 0.3
keys v
poll 15 "the preview's first page" first_page
keys alt+x
poll 10 "the preview to close" no_window '^<プレビュー>'
poll 10 "the previewed document to have the focus again" active_is "フデモコ３ - [$long]"
echo "ok: preview captions [1/$pages], [2/$pages]; closed with Alt+X"

# --- About box ----------------------------------------------------------------------------------

keys alt+h
sleep 0.3
keys a
poll 10 "the about box" dialog_active '^バージョンについて$'
shot_screen about.png
keys Escape
poll 10 "the about box to close" no_window '^バージョンについて$'
poll 10 "the main window to have the focus" active_is "フデモコ３ - [$long]"
echo "ok: about box shown and closed"

# --- The exit question: No keeps the program, Yes ends it ---------------------------------------

keys alt+f
sleep 0.3
keys x
# The document's exit item closes every (unchanged) document first, then asks.
poll 10 "the exit question" dialog_active '^おわり$'
keys alt+n
poll 10 "the exit question to close" no_window '^おわり$'
sleep 1
program_running || fail "the program ended although the exit question was answered No"
poll 10 "the main window without documents" main_title_is "フデモコ３"
poll 10 "the main window to have the focus" active_is "フデモコ３"
keys alt+f
sleep 0.3
keys x
poll 10 "the exit question" dialog_active '^おわり$'
keys alt+y
program_ended() { ! program_running; }
poll 5 "the program to end" program_ended
wait "$app_pid"
rc=$?
app_pid=""
[ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
echo "ok: exit question No kept the program, Yes ended it with exit code 0"

# Pictures for the README: at most 1024 pixels wide, 256-colour PNG.
for picture in splash main find replace preview about; do
    [ -s "$shots/$picture.png" ] || fail "screenshot $picture.png is missing"
    convert "$shots/$picture.png" -resize '1024x>' -strip -colors 256 "PNG8:$shots/$picture.png" ||
        fail "cannot shrink $picture.png"
done
echo "screenshots in $shots"
echo "PASS"
