#!/usr/bin/env bash
# End to end, as a user: starts the real program on a private X server (Xvfb,
# no window manager), drives it with xdotool and reads the real clipboard back
# from another process with xclip.
#
#   bash tests/under-xvfb.sh bash tests/e2e.sh path/to/yanchuan-toolbox
#
# Prints "N passed, N failed" and exits non-zero on any failure. Skips (exit
# 77) when the X tools it needs are not installed.
set -u

app=${1:?usage: e2e.sh path/to/yanchuan-toolbox}
time_limit=240
if [[ ! -x $app ]]; then
    echo "e2e: no executable at $app"
    exit 1
fi
source "$(dirname "${BASH_SOURCE[0]}")/results.sh"
for tool in Xvfb xdotool xclip xwininfo xprop; do
    command -v "$tool" >/dev/null 2>&1 || skip_test "e2e: $tool is not installed"
done

# The whole run, the X server and the program included, gets a hard time
# limit: past it, timeout stops this script's whole process group.
within "$time_limit" "$@"

export LC_ALL=C.UTF-8  # xdotool type and xprop handle the Chinese texts as UTF-8

screen_w=1280
screen_h=1024
outer_w=618   # the main window's outer size: frame, title bar and menu bar included
outer_h=673
client_h=624  # the client area below the menu bar

work=$(mktemp -d)
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"

app_pid=

cleanup() {
    if [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT


# --- the X server -----------------------------------------------------------

# tests/under-xvfb.sh starts a private Xvfb of 1280 x 1024 and sets DISPLAY.
if [[ -z ${DISPLAY:-} ]]; then
    echo "e2e: no DISPLAY; run it as: bash tests/under-xvfb.sh bash tests/e2e.sh PROGRAM"
    exit 1
fi

# --- the program ------------------------------------------------------------

# A process that is gone or a zombie no longer runs.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

# start_app [FOLDER]: starts the program in FOLDER (default: this script's
# current folder) and waits for its main window.
win=
menu_h=
start_app() {
    (cd "${1:-.}" && exec env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$runtime" DISPLAY="$DISPLAY" \
        LANG="${app_lang:-C.UTF-8}" QT_QPA_PLATFORM=xcb "$app") >>"$work/app.log" 2>&1 &
    app_pid=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name '^砚川建站工具箱--' 2>/dev/null | head -n 1)
    if [[ -z $win ]]; then
        echo "e2e: the main window did not appear"
        cat "$work/app.log"
        return 1
    fi
    menu_h=$(( $(geometry "$win" Height) - client_h ))
    timeout 5 xdotool windowfocus --sync "$win"
}

# Waits up to 10 s for the program to end; sets app_rc to its exit code.
app_rc=
wait_for_exit() {
    app_rc=
    for _ in $(seq 100); do
        running "$app_pid" || break
        sleep 0.1
    done
    if running "$app_pid"; then
        return 1
    fi
    wait "$app_pid"
    app_rc=$?
    app_pid=
}

# geometry WINDOW FIELD — a number from xwininfo ("Width", "Height",
# "Absolute upper-left X", "Absolute upper-left Y").
geometry() {
    xwininfo -id "$1" | sed -n "s/^ *$2: *\(-\?[0-9]*\)$/\1/p"
}

# A new visible window of the program: one that is neither the main window
# nor any of the windows named; waited for up to 10 s.
other_window() {
    local w known=" $win $* "
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
            if [[ $known != *" $w "* ]]; then
                echo "$w"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Waits up to 5 s for a window to be unmapped or destroyed.
gone() {
    for _ in $(seq 50); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.1
    done
    return 1
}

# Clicks at a place of the main window's client area (below the menu bar).
click_client() {
    xdotool mousemove --window "$win" "$1" $(( $2 + menu_h )) click 1
}

# Controls of the main window, by their centres in client coordinates.
# The tag tabs stand at (0, 128); a page's group boxes are placed from there.
output_box=(288 72)              # 编辑框1: 64,24 449x96
copy_button=(560 56)             # 按钮1: 520,44 80x24
channel_start=(61 282)           # 单选框128 in 分组框2: (1,120) + (8,24), 104x20
channel_count=(94 191)           # 编辑框4 in 分组框1: (1,33) + (67,20), 53x20
channel_count_build=(156 189)    # 按钮21 in 分组框1: (1,33) + (127,17), 56x23
orderby_button=(281 405)         # 按钮5 in 分组框3: (1,176) + (256,90), 48x23
flink_build=(540 555)            # 按钮10 in 分组框5: (1,392) + (511,22), 56x27
article_list_demo=(520 501)      # 按钮8 in 分组框4: (1,334) + (483,27), 72x24
search_advanced=(68 202)         # 单选框81 on the search page, in 分组框17: (2,30) + (30,32), 72x24

# Clicks "复制标签" and writes what then is on the clipboard into FILE, waiting
# up to SECONDS (default 5) for it. A sentinel put on the clipboard first
# tells when the program has taken it over.
sentinel="e2e sentinel $$"
# Puts the sentinel on the clipboard. xclip takes the clipboard over from a
# process of its own: wait until it holds the sentinel, or it could take it
# over after the program's copy and hide it.
put_sentinel() {
    printf '%s' "$sentinel" | xclip -i -selection clipboard >/dev/null 2>&1
    local end=$((SECONDS + 5))
    until [[ $(timeout 2 xclip -o -selection clipboard 2>/dev/null) == "$sentinel" ]]; do
        ((SECONDS < end)) || return 1
        sleep 0.05
    done
}
copy_output() {
    local limit=${2:-5}
    put_sentinel || return 1
    click_client "${copy_button[@]}"
    local end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        if timeout "$limit" xclip -o -selection clipboard >"$1" 2>/dev/null \
            && [[ $(head -c ${#sentinel} "$1") != "$sentinel" ]]; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# copies_as PRINTF-FORMAT: the clipboard after "复制标签" holds exactly these bytes.
copies_as() {
    printf "$1" >"$work/expected"
    copy_output "$work/actual" || { echo "  the clipboard did not change"; return 1; }
    cmp -s "$work/expected" "$work/actual" && return 0
    echo "  expected:"; od -c "$work/expected" | sed 's/^/    /'
    echo "  actual:";   od -c "$work/actual" | sed 's/^/    /'
    return 1
}
expect_copy() {  # expect_copy NAME PRINTF-FORMAT
    check "$1" copies_as "$2"
}

# Big texts: each step, pasting or copying back, gets this many seconds. It
# takes about a second here; a layout that runs over the whole text for every
# insertion takes minutes.
big_limit=60

# paste_file FILE X Y: puts FILE on the clipboard and pastes it with Ctrl+A
# and Ctrl+V into the control at (X, Y) of the client area; returns once the
# program has read all of it (xclip serves one paste, then ends).
paste_file() {
    xclip -verbose -i -selection clipboard -loops 1 "$1" >"$work/xclip.log" 2>&1 &
    local xclip_pid=$!
    # xclip reads the whole file before it takes the clipboard over; it says
    # when it has.
    local end=$((SECONDS + big_limit))
    until grep -q "Waiting for" "$work/xclip.log"; do
        if ((SECONDS >= end)) || ! kill -0 "$xclip_pid" 2>/dev/null; then
            echo "  xclip did not take the clipboard over"
            return 1
        fi
        sleep 0.05
    done
    click_client "$2" "$3"
    xdotool key ctrl+a ctrl+v
    if ! timeout "$big_limit" tail --pid="$xclip_pid" -f /dev/null; then
        kill "$xclip_pid" 2>/dev/null
        echo "  the paste was not read within $big_limit s"
        return 1
    fi
}

# copies_file_back FILE: "复制标签" puts exactly FILE's bytes on the clipboard.
copies_file_back() {
    copy_output "$work/actual" "$big_limit" || { echo "  the clipboard did not change within $big_limit s"; return 1; }
    local want got
    want=$(sha256sum <"$1")
    got=$(sha256sum <"$work/actual")
    echo "  $(stat -c %s "$1") bytes expected, $(stat -c %s "$work/actual") copied"
    [[ $want == "$got" ]]
}

# Selects everything in the output box and replaces it by typing.
retype_output() {
    click_client "${output_box[@]}"
    xdotool key ctrl+a
}

# xdotool types a character missing from the keymap by binding it to a spare
# key for a moment; a program that fetches the keymap after the binding has
# changed again sees a wrong or no character for that key. No event tells
# when that race was lost, so the text is typed at a slow pace and read back
# through 复制标签 (which the program handles after every key typed before
# it); a text read back wrong is typed afresh until it comes back right or
# the time runs out.
type_limit=60
types_and_copies() {
    local end=$((SECONDS + type_limit))
    while ((SECONDS < end)); do
        retype_output
        xdotool type --delay 150 "$1"
        copies_as "$1" && return 0
        echo "  (typed again)"
    done
    echo "  the text did not come back within $type_limit s"
    return 1
}

# A picture of the output box, where ImageMagick's import is at hand.
snapshot_output() {
    command -v import >/dev/null 2>&1 || return 0
    local x y
    x=$(( $(geometry "$win" "Absolute upper-left X") + 64 ))
    y=$(( $(geometry "$win" "Absolute upper-left Y") + menu_h + 24 ))
    import -silent -window root -crop "449x96+$x+$y" +repage "ppm:$1" 2>/dev/null
}

# --- first run: the window, the clipboard, snippets, builders, pickers, demos

if ! start_app; then
    fail "the program starts and shows its main window"
    echo "$passed passed, $failed failed"
    exit 1
fi

title=$(xprop -id "$win" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
check "the title is the product name, '--' and a credit" holds '[[ $title == 砚川建站工具箱--?* ]]'
echo "  title: $title"

hints=$(xprop -id "$win" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
size="$(geometry "$win" Width) by $(geometry "$win" Height)"
check "the size is fixed (minimum = maximum = the window's size)" holds '[[ -n $min && $min == "$max" && $min == "$size" ]]'
echo "  minimum: $min, maximum: $max, size: $size"

# The icon reaches the window manager: _NET_WM_ICON holds a 128 x 128 picture
# that is not fully transparent, then a 256 x 256 one for screens at scale 2
# (each picture's first two words are its size; xprop reads no more than
# 250,000 bytes of a property unless told).
icon_words=$(xprop -len 1000000 -id "$win" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//; s/, */ /g')
read -r -a icon_words <<<"$icon_words"
opaque=$(printf '%s\n' "${icon_words[@]:2:128*128}" | awk '$1 >= 16777216 { n++ } END { print n + 0 }')
second=$((2 + 128 * 128))
check "the window's icon is a 128 x 128 picture and a 256 x 256 one" \
    holds '[[ ${icon_words[0]:-} == 128 && ${icon_words[1]:-} == 128 && $opaque -gt 1000
              && ${icon_words[second]:-} == 256 && ${icon_words[second + 1]:-} == 256
              && ${#icon_words[@]} -eq $((second + 2 + 256 * 256)) ]]'
echo "  icon: ${icon_words[0]:-?} x ${icon_words[1]:-?}, $opaque pixels not transparent; then ${icon_words[second]:-?} x ${icon_words[second + 1]:-?}"

left=$(geometry "$win" "Absolute upper-left X")
top=$(geometry "$win" "Absolute upper-left Y")
want_left=$(( (screen_w - outer_w) / 2 ))
want_top=$(( (screen_h - outer_h) / 2 ))
check "the window opens centred at ($want_left, $want_top)" holds '[[ $left,$top == "$want_left,$want_top" ]]'
echo "  top-left: ($left, $top)"

check "a menu bar of usual height stands above the client area ($menu_h px)" holds '(( menu_h >= 18 && menu_h <= 40 ))'

expect_copy "复制标签 puts the welcome text on the clipboard" '欢迎使用砚川建站工具箱！'

retype_output
xdotool type --delay 40 a
xdotool key Return
xdotool type --delay 40 b
expect_copy "Enter in the output box is a line break, copied as LF" 'a\nb'

# Enter in a single-line field: no default button is pressed, the output box stays as it was.
click_client "${channel_count[@]}"
quiet_period "the click on the field is handled before the picture"
snapshot_output "$work/before.ppm"
xdotool key Return
quiet_period "Enter in the field must not press a button"
snapshot_output "$work/after.ppm"
expect_copy "Enter in a single-line field leaves the output text alone" 'a\nb'
if [[ -s $work/before.ppm ]]; then
    check "Enter in a single-line field leaves the output box's pixels alone" cmp -s "$work/before.ppm" "$work/after.ppm"
fi

click_client "${channel_start[@]}"
expect_copy "the channel start snippet reaches the clipboard byte for byte" \
    '{dede:channel                      }'

click_client "${channel_count[@]}"
xdotool key ctrl+a
xdotool type 8
click_client "${channel_count_build[@]}"
expect_copy "the channel count builder composes row='8'" "row='8'"

# The X primary selection, as in any text field: a double click on the
# field's value selects it and offers it there; a middle click pastes what
# another program offers at the place clicked.
primary_is() {
    [[ $(timeout 5 xclip -o -selection primary 2>/dev/null) == "$1" ]]
}
xdotool mousemove --window "$win" "${channel_count[0]}" $(( channel_count[1] + menu_h )) click --repeat 2 --delay 80 1
check "a double click in a field offers its value as the primary selection" holds 'primary_is 8'
printf '%s' '10 砚川' | xclip -i -selection primary >/dev/null 2>&1
xdotool mousemove --window "$win" "${channel_count[0]}" $(( channel_count[1] + menu_h )) click 2
click_client "${channel_count_build[@]}"
expect_copy "a middle click pastes the primary selection into the field" "row='810 砚川'"

# Its fields left empty, the friend-link builder leaves out their attributes.
click_client "${flink_build[@]}"
expect_copy "the friend-link builder with empty fields writes the bare tag" \
    '{dede:flink}  [field:link /]  {/dede:flink}'

click_client "${orderby_button[@]}"
picker=$(timeout 10 xdotool search --sync --onlyvisible --name '^orderby参数$' 2>/dev/null | head -n 1)
if [[ -n $picker ]]; then
    xdotool mousemove --window "$picker" 56 28 click 1  # 单选框1 at 8,16, 96x24
    xdotool key Escape
    check "Esc closes the orderby picker" gone "$picker"
    timeout 5 xdotool windowfocus --sync "$win"
    expect_copy "the orderby picker's first choice reaches the clipboard" "orderby='click'"
else
    fail "属性值 opens the orderby picker"
fi

click_client "${article_list_demo[@]}"
if demo=$(other_window "${picker:-}"); then
    net_name=$(xprop -id "$demo" _NET_WM_NAME)
    wm_name=$(xprop -id "$demo" WM_NAME)
    check "the demo window's _NET_WM_NAME is empty" grep -Eq '^_NET_WM_NAME\([A-Z_0-9]+\) = (""|)$' <<<"$net_name"
    check "the demo window's WM_NAME is empty" grep -Eq '^WM_NAME\([A-Z_0-9]+\) = (""|)$' <<<"$wm_name"
    echo "  $net_name"
    echo "  $wm_name"
    xdotool key Escape
    check "Esc closes the demo window" gone "$demo"
    timeout 5 xdotool windowfocus --sync "$win"
else
    fail "效果展示 opens a demo window"
fi

# Page keys as the X server sends them (Shift+Tab comes as Backtab), from
# whichever control has the focus: 首页 -> 信息模型 -> 留言板 -> 搜索页, and back.
xdotool key ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab
click_client "${search_advanced[@]}"
expect_copy "Ctrl+Shift+Tab three times, wrapping, selects the search page" \
    '{dede:global.cfg_cmsurl/}/plus/heightsearch.php'
xdotool key ctrl+Tab ctrl+Next ctrl+Tab
click_client "${channel_start[@]}"
expect_copy "Ctrl+Tab, Ctrl+PgDn, Ctrl+Tab, wrapping, come back to the home page" '{dede:channel                      }'

xdotool key F10
if popup=$(other_window); then
    pass "F10 opens the first menu"
    xdotool key Escape
    check "Esc closes the menu, the program stays" gone "$popup"
else
    fail "F10 opens the first menu"
fi

# The search box: Ctrl+F opens it over the window; a query and Ctrl+Enter
# write the first row's text and put it on the clipboard in one step; Enter
# alone writes it and copies nothing.
# search_for QUERY KEY: opens the box, types the query, presses KEY and waits
# for the box to close.
search_for() {
    timeout 5 xdotool windowfocus --sync "$win"
    xdotool key ctrl+f
    local box
    box=$(other_window) || { echo "  Ctrl+F opened no search box"; return 1; }
    xdotool type --delay 40 "$1"
    xdotool key "$2"
    gone "$box" || { echo "  the search box stayed open"; return 1; }
}
# searches_and_copies QUERY TEXT: Ctrl+Enter leaves exactly TEXT on the clipboard.
searches_and_copies() {
    put_sentinel || return 1
    search_for "$1" ctrl+Return || return 1
    local end=$((SECONDS + 5))
    while ((SECONDS < end)); do
        if timeout 2 xclip -o -selection clipboard >"$work/actual" 2>/dev/null \
            && [[ $(cat "$work/actual") != "$sentinel" ]]; then
            printf '%s' "$2" >"$work/expected"
            cmp -s "$work/expected" "$work/actual" && return 0
            echo "  the clipboard holds: $(cat "$work/actual")"
            return 1
        fi
        sleep 0.1
    done
    echo "  the clipboard did not change"
    return 1
}
check "Ctrl+F, a query and Ctrl+Enter put the reference row's text on the clipboard" \
    searches_and_copies cfg_mobileurl '{dede:global.cfg_mobileurl/}'
check "Ctrl+F, a query in pinyin initials and Ctrl+Enter copy the snippet it finds" \
    searches_and_copies wzbt '[field:title/]'

put_sentinel
if search_for cfg_cmspath Return; then
    clip=$(timeout 2 xclip -o -selection clipboard 2>/dev/null)
    check "Enter alone in the search box copies nothing" holds '[[ $clip == "$sentinel" ]]'
    expect_copy "Enter in the search box wrote the row's text into the output box" '{dede:global.cfg_cmspath/}'
else
    fail "Ctrl+F, a query and Enter choose a row"
fi

check "a Chinese text typed over the selection is what is copied" types_and_copies '云栈学堂：标签测试'

# 50 MB of template lines pasted into the output box come back byte for byte.
line="<li><a href=\"[field:arcurl/]\">[field:title/]</a> 砚川标签 {dede:arclist row='10'}</li>"
line_bytes=$(printf '%s\n' "$line" | wc -c)
yes "$line" | head -n $((50 * 1048576 / line_bytes)) >"$work/big"
started=$SECONDS
check "50 MB pasted into the output box are copied back byte for byte within $((2 * big_limit)) s" \
    holds 'paste_file "$work/big" "${output_box[@]}" && copies_file_back "$work/big"'
echo "  $((SECONDS - started)) s"

rm -f "$work/big" "$work/actual"

# A multi-line snippet (the guestbook's admin-only block, chosen through the
# search box, which shows its page) reaches the clipboard with LF line breaks.
click_client "${output_box[@]}"
xdotool key ctrl+f
xdotool type --delay 40 'g_isadmin'
xdotool key Return
expect_copy "a multi-line snippet is copied with LF line breaks" \
    '<?php if($g_isadmin) { ?>\n中间的部分放的是admin才能看到的内容\n <?php }  ?>'

retype_output
xdotool key Delete
expect_copy "an emptied output box copies an empty text" ''

click_client "${output_box[@]}"
xdotool key Escape
if wait_for_exit; then
    check "Esc in the output box ends the program with exit code 0 ($app_rc)" [ "$app_rc" = 0 ]
else
    fail "Esc in the output box ends the program"
fi

# --- second run: 程序 > 退出 --------------------------------------------------

# Started from a folder that holds files named like the libraries the program
# links: the program loads its libraries from the system, never from the
# folder it is started in, so these files are never opened and it starts.
decoys=$work/decoys
mkdir -p "$decoys"
for lib in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 libxcb.so.1 libstdc++.so.6; do
    echo "not a library" >"$decoys/$lib"
done

if start_app "$decoys"; then
    pass "the program starts from a folder holding files named like its libraries"
    xdotool mousemove --window "$win" 20 $(( menu_h / 2 )) click 1  # the title "程序", first on the bar
    if popup=$(other_window); then
        xdotool mousemove --window "$popup" $(( $(geometry "$popup" Width) / 2 )) $(( $(geometry "$popup" Height) / 2 )) click 1
        if wait_for_exit; then
            check "程序 > 退出 ends the program with exit code 0 ($app_rc)" [ "$app_rc" = 0 ]
        else
            fail "程序 > 退出 ends the program"
        fi
    else
        fail "clicking 程序 opens its menu"
    fi
else
    fail "the program starts from a folder holding files named like its libraries"
fi

# --- third run: the titles under the C locale ------------------------------

# Qt writes WM_NAME in the locale's encoding: under LANG=C that was the
# UTF-8 bytes read as Latin-1, and xdotool could not find the window by its
# name. WM_NAME holds the caption as UTF-8 (UTF8_STRING), for the main window
# and for a picker; xprop, in a UTF-8 locale, shows it as it is.
wm_name_is() {  # wm_name_is WINDOW TEXT
    local got
    got=$(xprop -id "$1" WM_NAME)
    [[ $got == "WM_NAME(UTF8_STRING) = \"$2\"" ]] && return 0
    echo "  $got"
    return 1
}
app_lang=C
if start_app; then
    caption=$(xprop -id "$win" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    check "under LANG=C the main window's WM_NAME is its caption, as UTF-8" \
        holds '[[ $caption == "砚川建站工具箱--云栈学堂 "?* ]] && wm_name_is "$win" "$caption"'
    click_client "${orderby_button[@]}"
    picker=$(timeout 10 xdotool search --sync --onlyvisible --name '^orderby参数$' 2>/dev/null | head -n 1)
    check "under LANG=C the orderby picker's WM_NAME is \"orderby参数\", as UTF-8" \
        holds '[[ -n $picker ]] && wm_name_is "$picker" "orderby参数"'
    [[ -n $picker ]] && xdotool key Escape && gone "$picker"
    timeout 5 xdotool windowfocus --sync "$win"
    click_client "${output_box[@]}"
    xdotool key Escape
    wait_for_exit || fail "Esc ends the program started under LANG=C"
else
    fail "the program starts under LANG=C and is found by its name"
fi
app_lang=

leftovers=$(cd "$home" && find . -mindepth 1 | head -n 20)
check "the runs leave no file in HOME" holds '[[ -z $leftovers ]]'
[[ -z $leftovers ]] || echo "  left: $leftovers"

finish
