#!/usr/bin/env bash
# A child's text survives the program being killed: typed Japanese is kept in a recovery file
# (mode 0600) a moment after the typing; after kill -9 the next start shows it again, changed
# and ready to save; saving removes the file; SIGTERM keeps the latest text at once; a normal
# end leaves nothing behind; after kill -9 the document that was active is active again. Without
# a runtime folder the program's socket lives in a folder of the user's own (0700).
# Args: the fudemoko binary, the build folder. Exit 77 (skip) only outside CI when a tool is
# missing.
set -uo pipefail

app_bin="${1:?fudemoko binary}"
build="${2:?build folder}"
work="$(mktemp -d /tmp/fudemoko-recovery.XXXXXX)"
# shellcheck source=tests/app/xsession.sh
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$work"' EXIT

[ -x "$app_bin" ] || fail "$app_bin is not built"
require_tools Xvfb openbox xdotool xclip xprop xmodmap iconv cmp stat

line1="きょうは　ねこと　あそんだ。"
line2="あしたも　あそぶ。"
more="ねこ"
saved="$work/にっき.txt"
first="いぬと　はしった。"
second="そらが　あおい。"

start_session 1024 768
bind_characters "$line1$line2$more$saved$first$second"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
unset XDG_RUNTIME_DIR
recovery="$work/data/fudemoko/recovery"
instance="$work/cache/fudemoko/instance"

start_program() {
    run_program
    poll 15 "the main window with a document" has_window '^フデモコ３ - '
}
recovery_files() { find "$recovery" -name '*.recovery' -type f 2>/dev/null; }
recovery_holds() { [ "$(recovery_files | wc -l)" -eq "$1" ]; }
copied() { keys ctrl+a ctrl+c; wait_until 3 clipboard_is "$1"; }

# --- Typed text is kept in a recovery file, readable by the user only ---------------------------

start_program
poll 10 "the empty document to have the focus" active_is "フデモコ３ - [なまえ　なし]"
recovery_holds 0 || fail "a recovery file before anything was typed: $(recovery_files)"
type_text "$line1"
keys Return
type_text "$line2"
poll 10 "a recovery file of the typed text" recovery_holds 1
# The last keys are in the file at most about two seconds after they were typed.
sleep 3
mode="$(stat -c %a "$(recovery_files)")"
[ "$mode" = 600 ] || fail "the recovery file has mode $mode, not 600"
mode="$(stat -c %a "$recovery")"
[ "$mode" = 700 ] || fail "the recovery folder has mode $mode, not 700"
echo "ok: the typed text is kept in a recovery file of mode 600"
# No runtime folder: the socket is in the user's own folder, not in the shared /tmp.
[ "$(find "$instance" -type s | wc -l)" -eq 1 ] || fail "no socket in $instance: $(ls -la "$instance" 2>&1)"
mode="$(stat -c %a "$instance")"
[ "$mode" = 700 ] || fail "the socket's folder has mode $mode, not 700"
echo "ok: without a runtime folder the socket is in a folder of mode 700"

# --- kill -9, then the next start gives the text back -------------------------------------------

kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
start_program
poll 10 "the recovered document to have the focus" active_is "フデモコ３ - [なまえ　なし]"
wait_until 10 copied "$line1
$line2" || fail "the recovered document holds \"$(xclip -o -selection clipboard 2>/dev/null)\""
recovery_holds 1 || fail "the recovered document's file is not kept while it is unsaved"
echo "ok: after kill -9 the next start shows the text again"

# Saving it: the text lands in the file, and its recovery file goes.
keys ctrl+s
poll 10 "the save dialog" active_matches 'ほぞん'
type_text "$saved"
keys Return
poll 10 "the document to take the file's name" active_is "フデモコ３ - [$saved]"
saved_right() { file_is "$saved" "$line1
$line2
"; }
wait_until 5 saved_right || fail "the saved file does not hold the recovered text"
poll 5 "the recovery file to go after the save" recovery_holds 0
echo "ok: the recovered text saved, and its recovery file removed"

# --- SIGTERM keeps the latest text at once -------------------------------------------------------

keys ctrl+End
type_text "$more"
kill -TERM "$app_pid"
wait "$app_pid" 2>/dev/null
recovery_holds 1 || fail "SIGTERM did not keep the unsaved text"
start_program
poll 10 "the recovered document to have the focus" active_is "フデモコ３ - [$saved]"
wait_until 10 copied "$line1
$line2$more" || fail "after SIGTERM the document holds \"$(xclip -o -selection clipboard 2>/dev/null)\""
echo "ok: SIGTERM kept the latest text, the next start showed it with its file name"

# --- A normal end: closed with No, nothing is left ------------------------------------------------

xdotool key --window "$(program_windows '^フデモコ３' | head -n 1)" alt+F4
# The question's title is the document's caption alone.
poll 10 "the question about the unsaved text" active_is "$saved"
keys alt+n
ended() { ! program_running; }
poll 10 "the program to end" ended
left="$(find "$recovery" -mindepth 1 2>/dev/null)"
[ -z "$left" ] || fail "a normal end left recovery files behind: $left"
echo "ok: a normal end leaves no recovery file"

# --- kill -9 with two documents: the one that was active comes back active ---------------------

start_program
poll 10 "the empty document to have the focus" active_is "フデモコ３ - [なまえ　なし]"
type_text "$first"
keys ctrl+n
type_text "$second"
wait_until 10 copied "$second" || fail "the second document holds \"$(xclip -o -selection clipboard 2>/dev/null)\""
# Back to the first document through the window menu: cascade, tile, then the documents.
menu alt+w Down
keys Down Return
wait_until 10 copied "$first" || fail "the first document is not active: \"$(xclip -o -selection clipboard 2>/dev/null)\""
poll 10 "recovery files of both documents" recovery_holds 2
marked_first() { [ "$(cat "$recovery"/*/active 2>/dev/null)" = document-1 ]; }
poll 10 "the first document noted as the active one" marked_first
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
start_program
poll 10 "both documents back" recovery_holds 2
wait_until 10 copied "$first" || fail "after kill -9 the active document holds \"$(xclip -o -selection clipboard 2>/dev/null)\""
echo "ok: after kill -9 the document that was active is active again"
