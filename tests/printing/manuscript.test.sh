#!/usr/bin/env bash
# The preview's げんこうようし mode in the real program on a virtual screen with the openbox window
# manager, printing through a real CUPS: Alt+G turns the preview to manuscript pages, whose caption
# counts the characters and sheets, and back again; いんさつ in the mode sends, through the real
# print dialog, a landscape PDF with that many pages holding the document's characters to the
# socket printer behind a private queue.
# Args: the fudemoko binary, the build folder. The screenshot genko.png goes to
# $FUDEMOKO_SCREENSHOT_DIR when it is set, otherwise into the test's own temporary folder. Exit 77
# (skip) only outside CI when a tool is missing.
set -uo pipefail

app_bin="${1:?fudemoko binary}"
build="${2:?build folder}"
work="$(mktemp -d /tmp/fudemoko-genko.XXXXXX)"
# shellcheck source=tests/app/xsession.sh
source "$(dirname "$0")/../app/xsession.sh"
# shellcheck source=tests/common/cups.sh
source "$(dirname "$0")/../common/cups.sh"
trap 'stop_session; stop_cups; rm -rf "$work"' EXIT

[ -x "$app_bin" ] || fail "$app_bin is not built"
require_tools Xvfb openbox xdotool xprop xwininfo import convert iconv pdfinfo pdftotext python3

shots="${FUDEMOKO_SCREENSHOT_DIR:-$work/shots}"
mkdir -p "$shots" "$work/config" "$work/data" "$work/files"

# --- The essay: six times seven lines, each in one column of its own --------------------------
# The sixth line fills its column exactly and its 。 hangs below it; the third is empty (an empty
# column); the fourth pairs half-width digits. 42 columns are three sheets of 20 columns.
essay="$work/files/さくぶん.txt"
block=$'　きょうは、ともだちと　あそびました。\n「ケーキを　たべよう」と　いいました。\n\n2026ねん4がつ1にち（すいようび）\nちいさな　ねこが　にゃーと　ないた…\nぼくは　じてんしゃで　こうえんを　まわる。\n『またね』と　いって　かえりました。\n'
body=""
for _ in 1 2 3 4 5 6; do body+="$block"; done
printf '%s' "$body" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$essay" || fail "cannot write the essay"
# The characters that take squares: all but the line breaks.
characters="$(printf '%s' "$body" | python3 -c 'import sys; print(len(sys.stdin.read().replace("\n", "")))')"
sheets=3

queue="fudemoko-genko"
start_cups "$queue"

start_session 1280 1024
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
"$app_bin" "$essay" >>"$work/app.log" 2>&1 &
app_pid=$!

poll 20 "the main window" main_window_up
poll 10 "the essay in its window" main_title_is "フデモコ３ - [$essay]"
poll 10 "the essay to have the focus" active_is "フデモコ３ - [$essay]"
# The file name and the page number on every page.
menu alt+f k

# --- The preview: normal pages, manuscript pages, normal pages again ---------------------------

menu alt+f v
normal_first_page() { active_matches "^<プレビュー> .*さくぶん\\.txt \\[1/[0-9]+\\]\$"; }
poll 20 "the preview's first page" normal_first_page
normal_caption="$(active_name)"
preview_win="$(active_id)"

manuscript_caption="<プレビュー> $essay [1/$sheets] 　${characters}じ　（げんこうようし　${sheets}まい）"
keys alt+g
poll 20 "the manuscript pages" active_is "$manuscript_caption"
echo "ok: Alt+G shows manuscript pages: \"$(active_name)\""

# The page is on the screen once the preview shows the grid's faint red.
red_share() {
    import -window "$preview_win" "$work/preview.png" 2>/dev/null || { echo 0; return; }
    convert "$work/preview.png" -fx 'r - b > 0.1 && r > 0.7 ? 1 : 0' -format '%[fx:mean]' info: 2>/dev/null || echo 0
}
grid_shown() { awk -v f="$(red_share)" 'BEGIN { exit !(f > 0.01) }'; }
poll 20 "the manuscript grid on the screen" grid_shown
import -window root "$shots/genko.png" || fail "no screenshot genko.png"

keys alt+t
poll 10 "the second sheet" active_is "<プレビュー> $essay [2/$sheets] 　${characters}じ　（げんこうようし　${sheets}まい）"
keys alt+g
poll 20 "the normal pages again" active_is "$normal_caption"
keys alt+g
poll 20 "the manuscript pages again" active_is "$manuscript_caption"
echo "ok: Alt+G back to the normal pages \"$normal_caption\" and to the manuscript pages again"

# --- いんさつ in the mode: the real print dialog, then the job through CUPS ----------------------

keys alt+p
poll 10 "the preview to close" no_window '^<プレビュー>'
print_dialog() { dialog_active '^いんさつ$'; }
poll 20 "the print dialog" print_dialog
keys Return
wait_until 180 printout_arrived || { cups_log; fail "nothing arrived at the socket printer"; }
head -c 5 "$cups_received" | grep -q '%PDF-' || fail "what arrived is not a PDF"

info="$(pdfinfo "$cups_received")"
pages="$(sed -nE 's/^Pages:[[:space:]]+([0-9]+)$/\1/p' <<<"$info")"
[ "$pages" = "$sheets" ] || { echo "$info"; fail "the printout has ${pages:-no} pages, not $sheets"; }
landscape="$(sed -nE 's/^Page size:[[:space:]]+([0-9.]+) x ([0-9.]+).*/\1 \2/p' <<<"$info" | awk '{ print ($1 > $2) }')"
[ "$landscape" = "1" ] || { echo "$info"; fail "the manuscript pages are not landscape"; }
text="$(pdftotext "$cups_received" -)"
missing="$(python3 -c '
import sys
body, printed = sys.argv[1], sys.argv[2]
print("".join(sorted(set(c for c in body if not c.isspace() and c not in printed))))
' "$body" "$text")"
[ -z "$missing" ] || { echo "$text" | head -40; fail "characters missing from the printout: $missing"; }
grep -qF "さくぶん.txt" <<<"$text" || fail "the file name is not on the printed pages"
echo "ok: いんさつ gave a landscape PDF of $pages pages through CUPS holding every character"

program_running || fail "the program ended"
shrink_screenshots genko
echo "screenshot in $shots"
