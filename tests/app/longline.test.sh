#!/usr/bin/env bash
# One line of 1 MiB without a space, on a virtual screen with a window manager: `fudemoko FILE`
# shows it, Ctrl+End reaches its end, a letter typed there and the save give the file back with
# that letter, all without the program freezing.
# Args: the fudemoko binary, the build folder. Exit 77 (skip) only outside CI when a tool is
# missing.
set -uo pipefail

app_bin="$(realpath "${1:?fudemoko binary}")"
build="${2:?build folder}"
work="$(mktemp -d /tmp/fudemoko-longline.XXXXXX)"
# shellcheck source=tests/app/xsession.sh
source "$(dirname "$0")/xsession.sh"
trap 'stop_session; rm -rf "$work"' EXIT

[ -x "$app_bin" ] || fail "$app_bin is not built"
require_tools Xvfb openbox xdotool xprop cmp

mkdir -p "$work/run"
chmod 700 "$work/run"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
unset WAYLAND_DISPLAY
long="$work/long.txt"
# 1 MiB of ASCII letters, no space and no line end.
yes abcdefghijklmnopqrstuvwxyz | tr -d '\n' | head -c 1048576 >"$long"
[ "$(stat -c %s "$long")" -eq 1048576 ] || fail "cannot make the long file"

start_session 1024 768
"$app_bin" "$long" >>"$work/app.log" 2>&1 &
app_pid=$!
poll 30 "the long line's window" active_is "フデモコ３ - [$long]"
echo "ok: the 1 MiB line opens"

# Ctrl+End goes behind the CR LF the reading adds; Left comes back to the long line's end.
keys ctrl+End Left
type_text Q
keys ctrl+s
poll 20 "the overwrite question" active_is "うわがきしますか？"
keys alt+y
{ yes abcdefghijklmnopqrstuvwxyz | tr -d '\n' | head -c 1048576; printf 'Q\r\n\r\n'; } >"$work/expected"
saved_right() { cmp -s "$long" "$work/expected"; }
wait_until 20 saved_right || fail "saved bytes end with: $(tail -c 40 "$long" | od -c | head -3)"
program_running || fail "the program ended"
echo "ok: Ctrl+End reaches the line's end; the letter typed there is saved"
