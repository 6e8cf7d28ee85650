#!/usr/bin/env bash
# The command line on a virtual screen with a window manager: --version and --help without a
# display; `fudemoko FILE` with a UTF-8 file another program made, seen in its window and saved
# back; a second start handing its files to the running program and ending at once; a socket
# left by a killed program giving a normal start.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) only outside CI when a tool is
# missing.
set -uo pipefail

app_bin="$(realpath "${1:?fudemoko binary}")"
build="${2:?build folder}"
work="$(mktemp -d /tmp/fudemoko-commandline.XXXXXX)"
# shellcheck source=tests/app/xsession.sh
source "$(dirname "$0")/xsession.sh"
second_pid=""
trap '[ -n "$second_pid" ] && kill "$second_pid" 2>/dev/null; stop_session; rm -rf "$work"' EXIT

[ -x "$app_bin" ] || fail "$app_bin is not built"
require_tools Xvfb openbox xdotool xclip xprop xmodmap cmp

# --- --version and --help need no display ---------------------------------------------------------

version="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app_bin" --version 2>"$work/version.err")"
[ $? -eq 0 ] || fail "--version failed: $(cat "$work/version.err")"
[ "$version" = "フデモコ３ Ver.3.10" ] || fail "--version printed \"$version\""
help="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app_bin" --help 2>"$work/help.err")"
[ $? -eq 0 ] || fail "--help failed: $(cat "$work/help.err")"
[[ "$help" == "Usage: fudemoko [options] [FILE...]"* ]] || fail "--help printed \"$help\""
echo "ok: --version and --help print and end without a display"

# --- fudemoko FILE: a UTF-8 file from another program, seen and saved -----------------------------

line1="きょうは　ねこと　あそんだ。"
line2="あしたも　あそぶ。"
mkdir -p "$work/files" "$work/other" "$work/run"
chmod 700 "$work/run"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
unset WAYLAND_DISPLAY
# UTF-8, Japanese, LF only, no mark.
printf '%s\n%s\n' "$line1" "$line2" >"$work/files/にっき.txt"
cp "$work/files/にっき.txt" "$work/original.txt"
diary="$work/files/にっき.txt"

start_session 1024 768
socket="$work/run/fudemoko-${DISPLAY//[^A-Za-z0-9_.-]/_}"

start_program() {  # FOLDER FILE...: a start from FOLDER
    local folder="$1"
    shift
    (cd "$folder" && exec "$app_bin" "$@") >>"$work/app.log" 2>&1 &
    app_pid=$!
}
copied() { keys ctrl+a ctrl+c; wait_until 3 clipboard_is "$1"; }

# Named relative to the start's working folder; the caption is the absolute path.
start_program "$work/files" にっき.txt
poll 15 "the file's window" active_is "フデモコ３ - [$diary]"
[ "$(program_windows '^フデモコ３' | wc -l)" -eq 1 ] || fail "more than the main window with the file's document"
wait_until 10 copied "$line1
$line2" || fail "the window holds \"$(xclip -o -selection clipboard 2>/dev/null)\""
echo "ok: fudemoko FILE shows the UTF-8 file in its window, named by its absolute path"

inode_before="$(stat -c %i "$diary")"
keys ctrl+s
poll 10 "the overwrite question" active_is "うわがきしますか？"
keys alt+y
# A file whose only line ends are LF keeps them: saved unchanged, in UTF-8 without a mark as it
# was read, it is the same bytes.
# A save puts a new file in the old one's place; the old bytes are the same, so waiting for them
# would prove nothing.
replaced() { [ "$(stat -c %i "$diary" 2>/dev/null)" != "$inode_before" ]; }
poll 10 "the save to replace the file" replaced
cmp -s "$diary" "$work/original.txt" || fail "saved bytes: $(od -c "$diary" | head -5)"
echo "ok: saved unchanged, the file is the same bytes"

# --- A second start hands its files to the running program ---------------------------------------

printf '%s\n' "いぬと　はしった。" >"$work/other/ふたつめ.txt"
[ -S "$socket" ] || fail "the running program does not listen on $socket"
xdotool windowminimize "$(program_windows '^フデモコ３' | head -n 1)"
(cd "$work/other" && exec "$app_bin" ふたつめ.txt ない.txt) >"$work/second.log" 2>&1 &
second_pid=$!
second_ended() { ! kill -0 "$second_pid" 2>/dev/null; }
poll 10 "the second start to end" second_ended
wait "$second_pid"
second_rc=$?
second_pid=""
[ "$second_rc" -eq 0 ] || fail "the second start ended with $second_rc: $(cat "$work/second.log")"
# Its path was made absolute by the second start; the running program shows it, in front.
poll 10 "the handed file's window in front" active_is "フデモコ３ - [$work/other/ふたつめ.txt]"
wait_until 10 copied "いぬと　はしった。" || fail "the handed window holds \"$(xclip -o -selection clipboard 2>/dev/null)\""
has_unreadable_line() { grep -qx "fudemoko: cannot open $work/other/ない.txt" "$work/app.log"; }
poll 5 "the running program's line about the missing file" has_unreadable_line
[ "$(program_windows '^フデモコ３' | wc -l)" -eq 1 ] || fail "a second main window appeared"
echo "ok: a second start handed its files over and ended; the running program shows them in front"

# --- A socket left by a killed program: the next start is a normal one -----------------------------

kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
[ -S "$socket" ] || fail "no socket left behind by the killed program (the test cannot show the rest)"
start_program "$work/other" ふたつめ.txt
poll 15 "a normal start with the file" active_is "フデモコ３ - [$work/other/ふたつめ.txt]"
answers() { [ -S "$socket" ]; }
poll 5 "the new program to listen" answers
echo "ok: a socket left by a killed program gives a normal start that listens itself"
