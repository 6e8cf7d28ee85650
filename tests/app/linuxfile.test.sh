#!/usr/bin/env bash
# A text file as Linux programs write it (UTF-8, LF line ends), in the real program on a virtual
# screen with a window manager: `fudemoko a.txt` shows its two lines; a copy for other programs
# ends its lines with LF; a line typed at the end and saved gives LF lines exactly, with no line
# added; the print preview shows the three lines.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) only outside CI when a tool is
# missing.
set -uo pipefail

app_bin="$(realpath "${1:?fudemoko binary}")"
build="${2:?build folder}"
work="$(mktemp -d /tmp/fudemoko-linuxfile.XXXXXX)"
# shellcheck source=tests/app/xsession.sh
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$work"' EXIT

[ -x "$app_bin" ] || fail "$app_bin is not built"
require_tools Xvfb openbox xdotool xclip xprop xmodmap import convert cmp stat

mkdir -p "$work/files" "$work/run"
chmod 700 "$work/run"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
unset WAYLAND_DISPLAY
file="$work/files/a.txt"
printf 'あいう\nかきく\n' >"$file"
typed="さしす"

start_screen 1024 768
bind_characters "$typed"
start_window_manager

(cd "$work/files" && exec "$app_bin" a.txt) >>"$work/app.log" 2>&1 &
app_pid=$!
poll 15 "the file's window" active_is "フデモコ３ - [$file]"

# --- Two lines: the second line is a line of its own ----------------------------------------------

second_line_copied() { keys ctrl+Home Down shift+End ctrl+c && wait_until 3 clipboard_is "かきく"; }
wait_until 10 second_line_copied ||
    fail "the second line is not \"かきく\": the clipboard holds \"$(xclip -o -selection clipboard 2>/dev/null)\""
echo "ok: fudemoko a.txt shows あいう and かきく on two lines"

# Other programs read the copy with LF line ends, no CR.
clipboard_bytes_are() { cmp -s <(xclip -o -selection clipboard 2>/dev/null) <(printf '%s' "$1"); }
all_copied() { keys ctrl+a ctrl+c && wait_until 3 clipboard_bytes_are $'あいう\nかきく\n'; }
wait_until 10 all_copied || fail "the copy holds $(xclip -o -selection clipboard 2>/dev/null | od -c | head -5)"
echo "ok: the whole text copied for other programs is あいう LF かきく LF"

# --- A line typed at the end, saved ---------------------------------------------------------------

keys ctrl+End
type_text "$typed"
keys Return
inode_before="$(stat -c %i "$file")"
keys ctrl+s
poll 10 "the overwrite question" active_is "うわがきしますか？"
keys alt+y
# A save puts a new file in the old one's place.
replaced() { [ "$(stat -c %i "$file" 2>/dev/null)" != "$inode_before" ]; }
poll 10 "the save to replace the file" replaced
cmp -s "$file" <(printf 'あいう\nかきく\nさしす\n') || fail "saved bytes: $(od -c "$file" | head -5)"
echo "ok: saved, the file is あいう LF かきく LF さしす LF exactly"

# --- The print preview shows three lines ----------------------------------------------------------

poll 10 "the document to have the focus" active_is "フデモコ３ - [$file]"
menu_open() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$app_pid" --name '' 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q 'MENU' && return 0
    done
    return 1
}
keys alt+f
poll 5 "the file menu" menu_open
keys v
poll 15 "the preview" active_is "<プレビュー> $file [1/1]"
preview_win="$(program_windows '^<プレビュー>' | head -n 1)"
# The lines of text on the shown page: the page is the largest pure white area of the window; in
# it, rows that hold dark pixels form one band per line (gaps of a few rows inside a line, between
# the strokes of a character, are no new line).
text_lines() {
    import -window "$preview_win" "$work/preview.png" 2>/dev/null || return 1
    local page height
    page="$(convert "$work/preview.png" -fill black +opaque white -define connected-components:verbose=true \
        -connected-components 4 null: 2>/dev/null |
        awk '$NF == "srgb(255,255,255)" && $4 + 0 > best { best = $4 + 0; box = $2 } END { print box }')"
    [ -n "$page" ] || return 1
    height="${page#*x}"
    height="${height%%+*}"
    convert "$work/preview.png" -crop "$page" +repage -colorspace Gray -threshold 50% -negate \
        -scale "1x${height}!" -depth 8 txt:- 2>/dev/null |
        awk -F'[:(),]' 'NR > 1 && $4 + 0 > 0 { if (!bands || NR - last > 4) bands++; last = NR }
            END { print bands + 0 }'
}
three_lines() { [ "$(text_lines)" = 3 ]; }
wait_until 10 three_lines || fail "the preview shows $(text_lines) line(s) of text, not 3"
echo "ok: the print preview shows three lines"
keys alt+x
poll 10 "the preview to close" no_window '^<プレビュー>'
