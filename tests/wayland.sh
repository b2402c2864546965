#!/usr/bin/env bash
# End to end on Wayland: starts weston headless on a private socket, the real
# program on it (QT_QPA_PLATFORM=wayland), and reads the clipboard back with
# wl-paste. Weston's headless back end has no input devices, so the test loads
# a module of its own into weston (tests/weston_driver.c): a seat whose pointer
# and keyboard the test drives, and the compositor's list of windows with their
# geometry and state. Clicks and keys reach the program as any input does,
# through the seat, weston's focus and its shell's key bindings.
#
#   bash tests/wayland.sh PROGRAM DRIVER_MODULE APP_ID
#
# Prints "N passed, N failed" and exits non-zero on any failure; exits 77
# (skipped) when weston or wl-clipboard is not installed.
set -u

app=${1:?usage: wayland.sh PROGRAM DRIVER_MODULE APP_ID}
driver=${2:?usage: wayland.sh PROGRAM DRIVER_MODULE APP_ID}
[[ $driver == /* ]] || driver=$PWD/$driver  # weston looks a relative name up among its own modules
app_id=${3:?usage: wayland.sh PROGRAM DRIVER_MODULE APP_ID}
time_limit=150
for tool in weston wl-paste; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "wayland skipped: $tool is not installed (weston, wl-clipboard)"
        exit 77
    fi
done

# The whole run gets a hard time limit: past it, timeout stops this script,
# whose EXIT trap stops weston and the program.
source "$(dirname "${BASH_SOURCE[0]}")/results.sh"
within "$time_limit" "$@"

client_w=612  # the main window's client area, below the menu bar
client_h=624
socket=yanchuan-test

work=$(mktemp -d)
runtime=$work/runtime
home=$work/home
mkdir -p "$runtime" "$home"
chmod 700 "$runtime"

weston_pid=
app_pid=

stop() {  # stop PID: ends a process of this test and reaps it
    if [[ -n $1 ]] && kill -0 "$1" 2>/dev/null; then
        kill "$1" 2>/dev/null
        wait "$1" 2>/dev/null
    fi
}
cleanup() {
    stop "$app_pid"
    stop "$weston_pid"  # its own clients (the shell's panel, the keyboard) end with it
    rm -rf "$work"
}
trap cleanup EXIT

give_up() {
    fail "$1"
    echo "--- weston's log:"; tail -n 20 "$work/weston.log" 2>/dev/null
    echo "--- the program's output (last lines):"; grep -v '^\[' "$work/app.log" 2>/dev/null | tail -n 20
    echo "$passed passed, $failed failed"
    exit 1
}

# --- weston and its driver -----------------------------------------------------

# No animations: a closed window's view stays on the screen while it fades
# out and takes the clicks meant for the window below; no screen lock.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0

[shell]
animation=none
close-animation=none
startup-animation=none
focus-animation=none
locking=false
INI
mkfifo "$work/driver.in" "$work/driver.out"
env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$runtime" YANCHUAN_WESTON_DRIVER="$work/driver" \
    weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
    --socket="$socket" --config="$work/weston.ini" --modules="$driver" --log="$work/weston.log" \
    >"$work/weston.out" 2>&1 &
weston_pid=$!
# Both ends read-write: opening never blocks, and a command written before
# the driver is loaded waits in the FIFO until it is.
exec 3<>"$work/driver.in" 4<>"$work/driver.out"

# A process that is gone or a zombie no longer runs.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

# drive COMMAND...: runs a driver command; its lines (before "ok") land in
# the array `reply`. Fails on an error; gives up when weston has ended or has
# not answered for 20 s.
reply=()
drive() {
    reply=()
    printf '%s\n' "$*" >&3
    local line waited=0
    while ((waited < 20)); do
        if IFS= read -r -t 1 -u 4 line; then
            case $line in
                ok) return 0 ;;
                error*) echo "  driver: $line"; return 1 ;;
                *) reply+=("$line") ;;
            esac
        else
            running "$weston_pid" || break
            waited=$((waited + 1))
        fi
    done
    give_up "weston answers the driver's command '$*'"
}

drive windows || give_up "weston starts with the driver module"
pass "weston starts headless with the driver module"

# --- the program ------------------------------------------------------------------

# The protocol log (WAYLAND_DEBUG) shows what the program asks of the
# compositor and what it is told.
env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
    QT_QPA_PLATFORM=wayland LANG=C.UTF-8 WAYLAND_DEBUG=1 "$app" >"$work/app.log" 2>&1 &
app_pid=$!

# find_window PATTERN: finds the first window whose title matches the glob
# PATTERN in the compositor's list and sets win_serial (the driver's number
# of its surface), win_x, win_y, win_w, win_h (its geometry, the title bar
# included), win_state, win_app_id and win_title.
find_window() {
    drive windows || return 1
    local line
    for line in "${reply[@]}"; do
        read -r _ win_serial win_x win_y win_w win_h win_state win_app_id win_title <<<"$line"
        [[ $win_title == $1 ]] && return 0
    done
    return 1
}
# wait_for PATTERN [STATE]: polls for up to 20 s for the window, in STATE if
# one is named; fails as soon as the program has ended.
wait_for() {
    local end=$((SECONDS + 20))
    while ((SECONDS < end)); do
        running "$app_pid" || { echo "  the program has ended"; return 1; }
        find_window "$1" && [[ -z ${2:-} || $win_state == "$2" ]] && return 0
        sleep 0.1
    done
    return 1
}
# shown_anew PATTERN SERIAL: polls for up to 20 s until the window is shown as
# a surface other than SERIAL; fails as soon as the program has ended.
shown_anew() {
    local end=$((SECONDS + 20))
    while ((SECONDS < end)); do
        running "$app_pid" || { echo "  the program has ended"; return 1; }
        find_window "$1" && [[ $win_serial != "$2" ]] && return 0
        sleep 0.1
    done
    return 1
}
main_window='砚川建站工具箱--*'
picker_window='orderby参数'

# click_client X Y [CLIENT_WIDTH CLIENT_HEIGHT]: clicks at a place of the
# client area of the window found last (by default the main window's). The
# decoration's sides and bottom are equally wide; the client area ends at the
# bottom.
click_client() {
    local width=${3:-$client_w} height=${4:-$client_h}
    local border=$(((win_w - width) / 2))
    drive click $((win_x + border + $1)) $((win_y + win_h - border - height + $2))
}
# Linux input codes of the keys the test presses.
KEY_ESC=1 KEY_LEFTCTRL=29 KEY_A=30 KEY_X=45 KEY_M=50 KEY_F=33 KEY_LEFTSHIFT=42 KEY_LEFTMETA=125

# Controls of the main window, by their centres in client coordinates.
label=(45 72)            # 标签1: 5,60 80x24, does nothing when clicked
output_box=(288 72)      # 编辑框1: 64,24 449x96
copy_button=(560 56)     # 按钮1: 520,44 80x24
reset_button=(560 95)    # 按钮2: 520,83 80x24
orderby_button=(281 405) # 按钮5 in 分组框3: (1,176) + (256,90), 48x23
# The orderby picker: its first choice and a place with no control, with the
# size of its client area.
picker_first=(56 28 113 157)  # 单选框1: 8,16 96x24, writes orderby='click'
picker_blank=(110 6 113 157)

# pastes_as TEXT: polls for up to 5 s until wl-paste gives exactly these bytes.
pastes_as() {
    printf '%s' "$1" >"$work/expected"
    local end=$((SECONDS + 5))
    while ((SECONDS < end)); do
        env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
            timeout 5 wl-paste --no-newline >"$work/actual" 2>/dev/null
        cmp -s "$work/expected" "$work/actual" && return 0
        sleep 0.1
    done
    echo "  expected:"; od -c "$work/expected" | sed 's/^/    /'
    echo "  wl-paste:"; od -c "$work/actual" | sed 's/^/    /'
    return 1
}

protocol_lines() { wc -l <"$work/app.log"; }
# asked_since LINE PATTERN: the protocol log has a line matching PATTERN after line LINE.
asked_since() { tail -n "+$(($1 + 1))" "$work/app.log" | grep -Eq "$2"; }
maximized_configure='xdg_toplevel@[0-9]+\.configure\([1-9][0-9]*, [1-9][0-9]*, '

wait_for "$main_window" || give_up "the main window appears on weston"
pass "the main window appears on weston"
echo "  $win_w x $win_h at ($win_x, $win_y): $win_title"
normal_w=$win_w
normal_h=$win_h

check "the window's app id is the application id ($win_app_id)" holds '[[ $win_app_id == "$app_id" ]]'

# The size limits the program gives the compositor: minimum = maximum.
min=$(grep -Eom1 'xdg_toplevel@[0-9]+\.set_min_size\([0-9]+, [0-9]+\)' "$work/app.log" | grep -Eo '\(.*\)')
max=$(grep -Eom1 'xdg_toplevel@[0-9]+\.set_max_size\([0-9]+, [0-9]+\)' "$work/app.log" | grep -Eo '\(.*\)')
check "the window tells the compositor its size is fixed (minimum $min, maximum $max)" \
    holds '[[ -n $min && $min == "$max" && $min != "(0, 0)" ]]'

click_client "${copy_button[@]}"
check "复制标签 puts the welcome text on the clipboard, byte for byte" pastes_as '欢迎使用砚川建站工具箱！'

# --- full screen: weston's Super+Shift+F --------------------------------------------

click_client "${label[@]}"  # the keyboard focus for the shell's key bindings
drive keys $KEY_LEFTMETA $KEY_LEFTSHIFT $KEY_F
if wait_for "$main_window" fullscreen; then
    check "full screen, the window keeps its size ($win_w x $win_h, not the screen's)" \
        holds '((win_w >= client_w && win_h >= client_h && win_w <= normal_w && win_h <= normal_h))'
    drive keys $KEY_LEFTMETA $KEY_LEFTSHIFT $KEY_F
    if wait_for "$main_window" normal; then
        check "back from full screen at its size" holds '((win_w == normal_w && win_h == normal_h))'
    else
        fail "Super+Shift+F again takes the window out of full screen"
    fi
else
    fail "the program runs on, full screen, after Super+Shift+F"
fi

# --- maximize --------------------------------------------------------------------------

# A maximized window on Wayland must be the size the compositor gives it; the
# program answers by showing the window anew at its own size. After a
# maximize request: the compositor did ask (so the test is not idle), the
# window is shown anew, in the normal state, at its size.
after_maximize() {  # after_maximize WHAT PATTERN SERIAL MARK WIDTH HEIGHT
    local what=$1 pattern=$2 serial=$3 mark=$4 width=$5 height=$6
    shown_anew "$pattern" "$serial"
    local shown=$?
    check "$what reached the program" asked_since "$mark" "$maximized_configure"
    ((shown == 0)) || give_up "after $what the window is shown again (the program runs on)"
    pass "after $what the window is shown again (the program runs on)"
    check "after $what the window is at its size, not maximized ($win_w x $win_h, $win_state)" \
        holds "((win_w == $width && win_h == $height)) && [[ \$win_state == normal ]]"
}

# By the shell: weston's Super+Shift+M maximizes the focused window, a fixed
# one too.
click_client "${label[@]}"
mark=$(protocol_lines)
drive keys $KEY_LEFTMETA $KEY_LEFTSHIFT $KEY_M
after_maximize "Super+Shift+M" "$main_window" "$win_serial" "$mark" "$normal_w" "$normal_h"
click_client "${reset_button[@]}"
click_client "${copy_button[@]}"
check "then 标签复位 and 复制标签 work" pastes_as '欢迎使用砚川标签工具箱！'

# By the maximize button that Qt's own title bar draws on every window it
# decorates: 18 pixels wide, second from the right, 5 pixels apart and 8 from
# the right edge, in a title bar 30 pixels high.
mark=$(protocol_lines)
drive click $((win_x + win_w - 8 - 18 - 5 - 9)) $((win_y + 15))
after_maximize "the maximize button" "$main_window" "$win_serial" "$mark" "$normal_w" "$normal_h"
check "it was the maximize button (the program asked to be maximized)" \
    asked_since "$mark" 'xdg_toplevel@[0-9]+\.set_maximized\(\)'
click_client "${output_box[@]}"
drive keys $KEY_LEFTCTRL $KEY_A
drive keys $KEY_X
click_client "${copy_button[@]}"
check "then typing and 复制标签 work" pastes_as 'x'

# A picker, modal over the main window: the same.
click_client "${orderby_button[@]}"
if wait_for "$picker_window"; then
    picker_w=$win_w
    picker_h=$win_h
    click_client "${picker_blank[@]}"
    mark=$(protocol_lines)
    drive keys $KEY_LEFTMETA $KEY_LEFTSHIFT $KEY_M
    after_maximize "Super+Shift+M on the orderby picker" "$picker_window" "$win_serial" "$mark" "$picker_w" "$picker_h"
    click_client "${picker_first[@]}"
    drive keys $KEY_ESC
    if find_window "$main_window"; then
        click_client "${copy_button[@]}"
        check "then the picker's first choice writes orderby='click', and Esc closes it" pastes_as "orderby='click'"
    else
        fail "the main window is still there"
    fi
else
    fail "属性值 opens the orderby picker"
fi
find_window "$main_window"

# --- Esc ends the run -----------------------------------------------------------

click_client "${output_box[@]}"
drive keys $KEY_ESC
app_rc=
for _ in $(seq 100); do
    running "$app_pid" || break
    sleep 0.1
done
if running "$app_pid"; then
    fail "Esc in the output box ends the program"
else
    wait "$app_pid"
    app_rc=$?
    app_pid=
    check "Esc in the output box ends the program with exit code 0 ($app_rc)" [ "$app_rc" = 0 ]
fi

if ((failed > 0)); then
    echo "--- the program's output (last lines):"; grep -v '^\[' "$work/app.log" | tail -n 20
fi
finish
