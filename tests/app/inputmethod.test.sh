#!/usr/bin/env bash
# The real program with a real input method, Mozc under Fcitx 5 and under IBus, on a virtual
# screen with the openbox window manager: a word still shown unconverted (a composition) when a
# toolbar button or a menu is clicked, or the document's or the main window's close is used, goes
# into its own document exactly once, before the command acts; a composition cancelled with Esc
# never comes back when the find dialog opens. Each case reads the document's text (through the
# clipboard) and the bytes saved.
# Mozc refuses to run as root: as root the sessions run as the user "nobody", each with its own
# home, D-Bus session, screen and input method. Args: the fudemoko binary, the build folder.
# Exit 77 (skip) only outside CI when a package is missing (scripts/setup installs them).
set -uo pipefail

app_bin="${1:?fudemoko binary}"
build="${2:?build folder}"
here="$(cd "$(dirname "$0")" && pwd)"

# ================================================================================================
# One session as the unprivileged user, inside its own D-Bus session: bash THIS BIN BUILD
# --session IM FOLDER.
if [ "${3:-}" = "--session" ]; then
    im="$4"
    work="$5"
    # Failure pictures go to the session's folder; the caller copies them into the build.
    build="$work"
    # shellcheck source=tests/app/xsession.sh
    source "$here/xsession.sh"
    im_pid=""
    mozc_pid=""
    clip_pid=""
    ibus_running=""
    end_session() {
        stop_session
        [ -n "$ibus_running" ] && ibus exit >/dev/null 2>&1
        for p in $clip_pid $im_pid $mozc_pid; do kill "$p" 2>/dev/null; done
        wait 2>/dev/null
    }
    trap end_session EXIT

    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
    export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/files"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

    doc="$work/files/doc.txt"
    other="$work/files/other.txt"

    start_session 1024 768

    # Mozc's own server, started here so that it ends with the session.
    /usr/lib/mozc/mozc_server >"$work/mozc.log" 2>&1 &
    mozc_pid=$!

    case "$im" in
    fcitx)
        mkdir -p "$XDG_CONFIG_HOME/fcitx5"
        cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
        # Every window shares one state: Mozc stays on in the dialogs and new documents.
        printf '[Behavior]\nShareInputState=All\n' >"$XDG_CONFIG_HOME/fcitx5/config"
        fcitx5 --disable=wayland,waylandim,ibusfrontend >"$work/im.log" 2>&1 &
        im_pid=$!
        # Asked without starting it: fcitx5-remote would have D-Bus start another one.
        fcitx_up() {
            dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
        }
        poll 20 "Fcitx 5 to start" fcitx_up
        export QT_IM_MODULE=fcitx
        # Switched on for the focused window once the program runs.
        im_on() { fcitx5-remote -o >/dev/null 2>&1 && [ "$(fcitx5-remote 2>/dev/null)" = 2 ]; }
        ;;
    ibus)
        # It ends when its parent does unless it runs as a daemon of its own; "ibus exit" ends it.
        ibus-daemon --daemonize --panel=disable --emoji-extension=disable --replace --cache=refresh \
            >"$work/im.log" 2>&1
        ibus_running=1
        ibus_up() {
            ibus engine mozc-jp >/dev/null 2>&1
            [ "$(ibus engine 2>/dev/null)" = mozc-jp ]
        }
        poll 30 "IBus with Mozc to start" ibus_up
        export QT_IM_MODULE=ibus
        im_on() { true; }
        ;;
    *) fail "unknown input method $im" ;;
    esac
    export XMODIFIERS="@im=$im"

    # --- Helpers ----------------------------------------------------------------------------

    # file_holds PATH TEXT: PATH holds TEXT in code page 932, each line ended with CR LF.
    file_holds() { file_is "$1" "$2
"; }
    show_file() { od -c "$1" | head -n 5; }
    set_clipboard() {
        [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
        printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
        clip_pid=$!
        wait_until 5 clipboard_is "$1" || fail "cannot put \"$1\" on the clipboard"
    }

    # The main window's pixels (binary PPM, 8 bits a channel).
    grab() { import -window "$main_win" -depth 8 ppm:- 2>/dev/null; }

    # Where each toolbar button's picture is on the main window: "INDEX X Y" lines, found by
    # the exact pixels of the program's own button pictures.
    locate_buttons() {
        grab >"$work/screen.ppm" || fail "cannot capture the main window"
        python3 - "$work/screen.ppm" "$here/../../resources/icons" >"$work/buttons" <<'EOF' ||
import os, re, sys

def read_ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        m = re.compile(rb'\s*(#[^\n]*\n\s*)*(\S+)').match(data, pos)
        fields.append(m.group(2))
        pos = m.end()
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:]

def read_xpm(path):
    rows = re.findall(r'"([^"]*)"', open(path).read())
    w, h, n, cpp = map(int, rows[0].split()[:4])
    colours = {}
    for row in rows[1:1 + n]:
        key, rest = row[:cpp], row[cpp:].split()
        value = rest[rest.index('c') + 1]
        colours[key] = None if value.lower() == 'none' else bytes.fromhex(value[1:])
    pixels = [[colours[r[x * cpp:(x + 1) * cpp]] for x in range(w)] for r in rows[1 + n:1 + n + h]]
    return w, h, pixels

sw, sh, screen = read_ppm(sys.argv[1])
for name in sorted(os.listdir(sys.argv[2])):
    m = re.match(r'tool(\d\d)_\w+\.xpm$', name)
    if not m or m.group(1) == '99':
        continue
    w, h, icon = read_xpm(os.path.join(sys.argv[2], name))
    # The longest opaque run of the icon's rows is searched for as bytes, then every opaque
    # pixel is compared.
    runs = []
    for y in range(h):
        x = 0
        while x < w:
            if icon[y][x] is None:
                x += 1
                continue
            s = x
            while x < w and icon[y][x] is not None:
                x += 1
            runs.append((x - s, y, s))
    length, ry, rx = max(runs)
    needle = b''.join(icon[ry][rx:rx + length])
    found = None
    for sy in range(sh):
        row = screen[sy * sw * 3:(sy + 1) * sw * 3]
        at = row.find(needle)
        while at >= 0 and found is None:
            if at % 3 == 0:
                ox, oy = at // 3 - rx, sy - ry
                if 0 <= ox <= sw - w and 0 <= oy <= sh - h and all(
                        icon[y][x] is None or
                        screen[((oy + y) * sw + ox + x) * 3:((oy + y) * sw + ox + x) * 3 + 3] == icon[y][x]
                        for y in range(h) for x in range(w)):
                    found = (ox, oy)
            at = row.find(needle, at + 1)
        if found:
            break
    if found:
        print(int(m.group(1)), found[0] + w // 2, found[1] + h // 2)
EOF
            fail "cannot search the toolbar"
        [ "$(wc -l <"$work/buttons")" -eq 10 ] || { cat "$work/buttons"; fail "found $(wc -l <"$work/buttons") of 10 toolbar buttons"; }
        # The first text line lies just below the buttons' captions.
        text_top="$(awk '{ if ($3 > m) m = $3 } END { print m + 40 }' "$work/buttons")"
    }

    click_button() {
        local x y
        read -r x y < <(awk -v i="$1" '$1 == i { print $2, $3 }' "$work/buttons")
        [ -n "$x" ] || fail "no toolbar button $1"
        xdotool mousemove --window "$main_win" "$x" "$y" click 1
    }
    # The mouse away from the buttons and the text, so no highlight or tooltip changes the text.
    park_mouse() { xdotool mousemove --window "$main_win" 1000 740; }

    # The first text line as a picture: capture_line FILE.
    capture_line() { grab | convert - -crop "600x26+0+$text_top" +repage "$1" 2>/dev/null; }
    # line_is FILE: the first line looks as FILE did. The caret blinks: some 20 pixels may differ.
    line_is() {
        capture_line "$work/now.ppm" || return 1
        local differ
        differ="$(compare -metric AE -fuzz 25% "$1" "$work/now.ppm" null: 2>&1 | cut -d' ' -f1)"
        [ "${differ%.*}" -le 30 ] 2>/dev/null
    }
    line_changed() { ! line_is "$work/before.ppm"; }

    doc_focused() { active_is "フデモコ３ - [$doc]"; }
    # Empties the document, then types "neko" and waits until Mozc shows it unconverted, as
    # ねこ. The first time the line is watched until it settles; that picture is then the one
    # waited for.
    compose_neko() {
        poll 10 "the document to have the focus" doc_focused
        keys ctrl+a Delete
        park_mouse
        poll 10 "the document to be empty" line_is "$work/empty.ppm"
        xdotool type --delay 60 neko
        if [ ! -s "$work/neko.ppm" ]; then
            cp "$work/empty.ppm" "$work/before.ppm"
            poll 10 "Mozc to show a composition" line_changed
            sleep 1
            capture_line "$work/neko.ppm" || fail "cannot capture the composition"
        else
            wait_until 10 line_is "$work/neko.ppm" || fail "$im: Mozc does not show ねこ"
        fi
    }

    # expect CASE TEXT: the document holds TEXT (copied to the clipboard), and saving writes it.
    expect() {
        poll 10 "the document to have the focus again ($1)" doc_focused
        # What an earlier case copied must not pass for this one's text.
        set_clipboard "?"
        keys ctrl+a ctrl+c
        wait_until 10 clipboard_is "$2" ||
            fail "$im, $1: the document holds \"$(xclip -o -selection clipboard 2>/dev/null)\", not \"$2\""
        keys End ctrl+s
        poll 10 "the overwrite question ($1)" dialog_active '^うわがきしますか？$'
        keys alt+y
        poll 10 "the overwrite question to close ($1)" no_window '^うわがきしますか？$'
        expected_text="$2"
        saved() { file_holds "$doc" "$expected_text"; }
        wait_until 10 saved || { show_file "$doc"; fail "$im, $1: the file does not hold \"$2\""; }
        echo "ok: $im, $1: \"$2\" in the document and in the file"
    }

    # --- First start: the toolbar, the cancelled word, the document's close box --------------

    : >"$doc"
    printf 'いぬ' | iconv -f UTF-8 -t CP932 >"$other"
    "$app_bin" "$other" "$doc" >>"$work/app.log" 2>&1 &
    app_pid=$!
    poll 20 "the main window" main_window_up
    poll 20 "the document to have the focus" doc_focused
    wait_until 10 im_on || fail "$im does not switch Mozc on"
    park_mouse
    locate_buttons
    capture_line "$work/empty.ppm" || fail "cannot capture the text"
    # Mozc in hiragana.
    keys Hiragana_Katakana

    declare -A button_names=([1]=あたらしく [2]=ひらく [3]=ほぞん [5]=ようす [6]=いんさつ [8]=きりとり
        [9]=コピー [10]=はりつけ [12]=おわる [14]=バージョン)
    for index in 1 2 3 5 6 8 9 10 12 14; do
        name="${button_names[$index]}"
        expected="ねこ"
        [ "$index" = 10 ] && { set_clipboard "XY"; expected="ねこXY"; }
        compose_neko
        click_button "$index"
        case "$index" in
        1)
            poll 10 "the new document" active_is "フデモコ３ - [なまえ　なし]"
            # Left untouched, it closes without a question.
            keys ctrl+F4
            ;;
        2)
            poll 10 "the open dialog" dialog_active 'ひらく'
            dismiss 'ひらく'
            ;;
        3)
            poll 10 "the overwrite question" dialog_active '^うわがきしますか？$'
            keys alt+y
            ;;
        5)
            poll 15 "the preview" active_matches '^<プレビュー>'
            keys alt+x
            ;;
        6)
            poll 15 "the print dialog or message" dialog_active '.'
            dismiss '.'
            ;;
        12)
            poll 10 "the exit question" dialog_active '^おわり$'
            keys alt+n
            ;;
        14)
            poll 10 "the about box" dialog_active '^バージョンについて$'
            dismiss '^バージョンについて$'
            ;;
        esac
        expect "composition, then $name" "$expected"
    done

    # A menu command: the press on the menu bar hands the word over (Mozc keeps the keys with
    # Ctrl while it composes). The file menu's overwrite-save (S) saves it.
    compose_neko
    windows_before="$(program_windows '' | wc -l)"
    menu_open() { [ "$(program_windows '' | wc -l)" -gt "$windows_before" ]; }
    xdotool mousemove --window "$main_win" 60 9 click 1
    poll 10 "the file menu" menu_open
    keys s
    poll 10 "the overwrite question" dialog_active '^うわがきしますか？$'
    keys alt+y
    expect "composition, then the file menu's save" "ねこ"

    # Esc cancels the composition; the find dialog opening must not bring it back.
    compose_neko
    keys Return
    capture_line "$work/before.ppm"
    xdotool type --delay 60 inu
    poll 10 "Mozc to show a composition" line_changed
    sleep 0.5
    keys Escape ctrl+f
    poll 10 "the find dialog" dialog_active '^もじをさがす$'
    keys alt+x
    poll 10 "the find dialog to close" no_window '^もじをさがす$'
    expect "composition, Esc, then Ctrl+F" "ねこ"

    # The document's close box: the word goes in, so the window asks; the other document stays
    # as it was and closes without a question.
    compose_neko
    main_width="$(xdotool getwindowgeometry "$main_win" | awk '/Geometry/ { split($2, s, "x"); print s[1] }')"
    xdotool mousemove --window "$main_win" $((main_width - 10)) 9 click 1
    poll 10 "the question whether to save" dialog_active "^$doc\$"
    keys alt+y
    poll 10 "the overwrite question" dialog_active '^うわがきしますか？$'
    keys alt+y
    poll 10 "the other document to have the focus" active_is "フデモコ３ - [$other]"
    wait_until 10 file_holds "$doc" "ねこ" || { show_file "$doc"; fail "$im, close box: the file does not hold ねこ"; }
    keys ctrl+a ctrl+c
    wait_until 10 clipboard_is "いぬ" || fail "$im, close box: the other document holds \"$(xclip -o -selection clipboard)\""
    xdotool mousemove --window "$main_win" $((main_width - 10)) 9 click 1
    poll 10 "the other document to close without a question" main_title_is "フデモコ３"
    echo "ok: $im, composition, then the document's close box: asked, saved \"ねこ\"; the other document untouched"
    menu alt+f x
    poll 10 "the exit question" dialog_active '^おわり$'
    keys alt+y
    program_ended() { ! program_running; }
    poll 10 "the program to end" program_ended
    wait "$app_pid"
    app_pid=""

    # --- Second start: the main window's close ----------------------------------------------

    : >"$doc"
    "$app_bin" "$doc" >>"$work/app.log" 2>&1 &
    app_pid=$!
    poll 20 "the main window" main_window_up
    poll 20 "the document to have the focus" doc_focused
    wait_until 10 im_on || fail "$im does not switch Mozc on"
    keys Hiragana_Katakana
    compose_neko
    keys alt+F4
    poll 10 "the question whether to save" dialog_active "^$doc\$"
    keys alt+y
    poll 10 "the overwrite question" dialog_active '^うわがきしますか？$'
    keys alt+y
    poll 10 "the program to end" program_ended
    wait "$app_pid"
    app_pid=""
    file_holds "$doc" "ねこ" || { show_file "$doc"; fail "$im, main window's close: the file does not hold ねこ"; }
    echo "ok: $im, composition, then the main window's close: asked, saved \"ねこ\""
    exit 0
fi

# ================================================================================================
# The caller: checks the packages, then runs one session per input method as an ordinary user.
# shellcheck source=tests/common/tools.sh
source "$here/../common/tools.sh"

[ -x "$app_bin" ] || { echo "FAIL: $app_bin is not built"; exit 1; }
require_tools Xvfb openbox xdotool xclip xprop xmodmap import convert compare iconv cmp python3 \
    dbus-run-session dbus-send fcitx5 fcitx5-remote ibus-daemon ibus
plugins="$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"
for needed in /usr/lib/mozc/mozc_server /usr/lib/ibus-mozc/ibus-engine-mozc \
    /usr/share/fcitx5/inputmethod/mozc.conf \
    "$plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so" \
    "$plugins/platforminputcontexts/libibusplatforminputcontextplugin.so"; do
    [ -e "$needed" ] || skip_or_fail "$needed is missing (scripts/setup installs fcitx5-mozc, ibus-mozc, fcitx5-frontend-qt6)"
done

work="$(mktemp -d /tmp/fudemoko-inputmethod.XXXXXX)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v runuser >/dev/null || skip_or_fail "runuser is not installed"
    id nobody >/dev/null 2>&1 || skip_or_fail "there is no user nobody to run Mozc as"
    as_user=(runuser -u nobody --)
fi
# The build folder may be closed to that user: it runs a copy.
program="$app_bin"
if ! "${as_user[@]}" test -x "$app_bin"; then
    cp "$app_bin" "$work/fudemoko" && chmod 755 "$work/fudemoko" || { echo "FAIL: cannot copy the program"; exit 1; }
    program="$work/fudemoko"
fi
"${as_user[@]}" test -r "$here/xsession.sh" -a -r "$here/../../resources/icons/tool03_save.xpm" ||
    { echo "FAIL: the test's own files cannot be read by the user it runs as"; exit 1; }

status=0
for im in fcitx ibus; do
    session="$work/$im"
    mkdir -p "$session"
    [ "$(id -u)" -eq 0 ] && chown nobody "$session"
    "${as_user[@]}" env -i PATH="$PATH" LANG=C.UTF-8 CI="${CI:-}" HOME="$session/home" \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        dbus-run-session -- bash "$here/$(basename "$0")" "$program" "$build" --session "$im" "$session"
    rc=$?
    if [ "$rc" -ne 0 ]; then
        status=1
        for picture in "$session"/Testing/*.png; do
            [ -e "$picture" ] || continue
            mkdir -p "$build/Testing"
            cp "$picture" "$build/Testing/inputmethod-$im-$(basename "$picture")" &&
                echo "screen: $build/Testing/inputmethod-$im-$(basename "$picture")"
        done
        for log in im mozc; do
            [ -s "$session/$log.log" ] && { echo "$log output:"; sed 's/^/  /' "$session/$log.log" | tail -n 30; }
        done
    fi
done
[ "$status" -eq 0 ] && echo "PASS"
exit $status
