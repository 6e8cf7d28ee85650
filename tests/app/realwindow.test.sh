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

app_bin="${1:?fudemoko binary}"
build="${2:?build folder}"
work="$(mktemp -d /tmp/fudemoko-realwindow.XXXXXX)"
# shellcheck source=tests/app/xsession.sh
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$work"' EXIT

[ -x "$app_bin" ] || fail "$app_bin is not built"
require_tools Xvfb openbox xdotool xclip xprop xmodmap import convert iconv cmp

shots="${FUDEMOKO_SCREENSHOT_DIR:-$work/shots}"
mkdir -p "$shots" "$work/config" "$work/files"

# Ctrl+C in the document and wait until the clipboard holds the expected text (CRs aside).
expect_copied() {
    keys ctrl+c
    wait_until 10 clipboard_is "$1" ||
        fail "the clipboard holds \"$(xclip -o -selection clipboard 2>/dev/null)\", not \"$1\""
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

# The characters get their keys before openbox or the program connect.
start_screen 1024 768
bind_characters "$line1$line2$saved$long$find_word$replace_word"
start_window_manager

# --- Start-up: splash, then the maximised main window -----------------------------------------

# Its own data folder: no recovery file of another run comes back into this one.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
run_program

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

poll 10 "the main window" main_window_up
splash_gone() { ! program_windows '' | grep -qx "$splash_win"; }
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
poll 10 "the save dialog" dialog_active 'ほぞん'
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
menu alt+f o
poll 10 "the open dialog" dialog_active 'ひらく'
type_text "$saved"
shot_screen open.png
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
poll 10 "the open dialog" dialog_active 'ひらく'
type_text "$long"
keys Return
poll 10 "the long document to open" main_title_is "フデモコ３ - [$long]"
poll 10 "the long document to have the focus" active_is "フデモコ３ - [$long]"
menu alt+f v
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
menu alt+f v
poll 15 "the preview's first page" first_page
keys alt+x
poll 10 "the preview to close" no_window '^<プレビュー>'
poll 10 "the previewed document to have the focus again" active_is "フデモコ３ - [$long]"
echo "ok: preview captions [1/$pages], [2/$pages]; closed with Alt+X"

# --- About box ----------------------------------------------------------------------------------

menu alt+h a
poll 10 "the about box" dialog_active '^バージョンについて$'
shot_screen about.png
keys Escape
poll 10 "the about box to close" no_window '^バージョンについて$'
poll 10 "the main window to have the focus" active_is "フデモコ３ - [$long]"
echo "ok: about box shown and closed"

# --- The exit question: No keeps the program, Yes ends it ---------------------------------------

menu alt+f x
# The document's exit item closes every (unchanged) document first, then asks.
poll 10 "the exit question" dialog_active '^おわり$'
keys alt+n
poll 10 "the exit question to close" no_window '^おわり$'
sleep 1
program_running || fail "the program ended although the exit question was answered No"
poll 10 "the main window without documents" main_title_is "フデモコ３"
poll 10 "the main window to have the focus" active_is "フデモコ３"
menu alt+f x
poll 10 "the exit question" dialog_active '^おわり$'
keys alt+y
program_ended() { ! program_running; }
poll 5 "the program to end" program_ended
wait "$app_pid"
rc=$?
app_pid=""
[ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
echo "ok: exit question No kept the program, Yes ended it with exit code 0"

shrink_screenshots splash main open find replace preview about
echo "screenshots in $shots"
echo "PASS"
