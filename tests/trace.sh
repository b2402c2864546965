#!/usr/bin/env bash
# A run leaves nothing behind: the real program runs under strace through a
# short session (a snippet, a builder, a picker, a demo window, a copy, Esc)
# with a fresh HOME, a fresh runtime folder and no session bus, then once more
# with no runtime folder given at all. Every call that could create, write,
# rename or remove a file is listed from the trace; none may appear, and no
# process may outlive the program.
#
#   bash tests/under-xvfb.sh bash tests/trace.sh path/to/yanchuan-toolbox
#
# Prints "N passed, N failed" and exits non-zero on any failure.
set -u

app=${1:?usage: trace.sh path/to/yanchuan-toolbox}
time_limit=170
if [[ ! -x $app ]]; then
    echo "trace: no executable at $app"
    exit 1
fi
# dbus-launch must be there: without it libdbus has nothing to autolaunch,
# and a run that would start a session bus could not show it.
source "$(dirname "${BASH_SOURCE[0]}")/results.sh"
for tool in strace xdotool xclip xwininfo dbus-launch; do
    command -v "$tool" >/dev/null 2>&1 || skip_test "trace: $tool is not installed (scripts/test installs it)"
done
if [[ -z ${DISPLAY:-} ]]; then
    echo "trace: no DISPLAY; run it as: bash tests/under-xvfb.sh bash tests/trace.sh PROGRAM"
    exit 1
fi

within "$time_limit" "$@"

export LC_ALL=C.UTF-8  # xdotool matches the Chinese titles as UTF-8

work=$(mktemp -d)
strace_pid=

# Processes still traced by our strace: the program's, and any it started.
tracees() {
    [[ -n $strace_pid ]] || return 0
    grep -ls "^TracerPid:[[:space:]]*$strace_pid\$" /proc/[0-9]*/status 2>/dev/null | cut -d/ -f3
}

# Ends strace and whatever it still traces.
stop_strace() {
    local pid
    for pid in $(tracees); do kill -9 "$pid" 2>/dev/null; done
    kill "$strace_pid" 2>/dev/null
    wait "$strace_pid" 2>/dev/null
    strace_pid=
}

cleanup() {
    [[ -n $strace_pid ]] && stop_strace
    rm -rf "$work"
}
trap cleanup EXIT


# poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
poll() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

# --- driving the program ------------------------------------------------------

win=
app_pid=
menu_h=
client_h=624  # the main window's client area below the menu bar

click() {  # click X Y: a place in the main window's client area
    xdotool mousemove --window "$win" "$1" $(($2 + menu_h)) click 1
}
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
unmapped() { ! mapped "$1"; }
clipboard_is() { [[ $(timeout 2 xclip -o -selection clipboard 2>/dev/null) == "$1" ]]; }
a_window_besides() {  # a visible window of the program other than those named
    local w
    for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        [[ " $* " == *" $w "* ]] || { echo "$w"; return 0; }
    done
    return 1
}

# copies_as TEXT: "复制标签" puts TEXT on the clipboard. Each copy of the
# session puts a text different from the one before, so the clipboard shows
# when the program has taken the copy.
copies_as() {
    click 560 56                                              # 按钮1, 复制标签
    poll 10 clipboard_is "$1" && return 0
    echo "  the clipboard holds: $(timeout 2 xclip -o -selection clipboard 2>&1)"
    return 1
}

# The session: every step waits for what it causes, so a step that does not
# happen fails here rather than passing as "nothing written".
session() {
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^砚川建站工具箱--' 2>/dev/null | head -n 1)
    [[ -n $win ]] || { echo "  the main window did not appear"; return 1; }
    app_pid=$(xdotool getwindowpid "$win")
    menu_h=$(($(xwininfo -id "$win" | sed -n 's/^ *Height: *//p') - client_h))
    timeout 5 xdotool windowfocus --sync "$win"

    click 61 282                                              # 单选框128, a snippet
    copies_as '{dede:channel                      }' || { echo "  the snippet was not copied"; return 1; }
    click 94 191 && xdotool key ctrl+a && xdotool type 8      # 编辑框4, a builder's field
    click 156 189                                             # 按钮21, 生成标签
    copies_as "row='8'" || { echo "  the builder's text was not copied"; return 1; }

    click 281 405                                             # 按钮5 opens the orderby picker
    local picker demo
    picker=$(timeout 10 xdotool search --sync --onlyvisible --name '^orderby参数$' 2>/dev/null | head -n 1)
    [[ -n $picker ]] || { echo "  the orderby picker did not open"; return 1; }
    xdotool mousemove --window "$picker" 56 28 click 1        # its first choice
    xdotool key Escape
    poll 5 unmapped "$picker" || { echo "  Esc did not close the picker"; return 1; }

    timeout 5 xdotool windowfocus --sync "$win"
    click 520 501                                             # 按钮8 opens a demo window
    demo=$(poll 10 a_window_besides "$win" "$picker") || { echo "  the demo window did not open"; return 1; }
    xdotool key Escape
    poll 5 unmapped "$demo" || { echo "  Esc did not close the demo window"; return 1; }

    timeout 5 xdotool windowfocus --sync "$win"
    copies_as "orderby='click'" || { echo "  the picker's choice was not copied"; return 1; }
    click 288 72                                              # 编辑框1, the output box
    xdotool key Escape
    poll 10 eval '! kill -0 "$app_pid" 2>/dev/null' || { echo "  Esc did not end the program"; return 1; }
}

# --- reading the trace ----------------------------------------------------------

# The calls in the trace files that create, write, rename or remove a file or
# change one's metadata, one a line. The trace holds successful calls only
# (strace -z): a failed one changed nothing. strace -xx writes every string as
# \xNN escapes, so a path never holds a quote or comma that could mislead the
# patterns. Nothing needs to be let through: the program reaches the X server
# through an abstract socket (connect, no file), Qt asks for shared memory
# with shmget (no file; checked below), and its pipes and event counters are
# made by pipe2 and eventfd2, which take no path.
changes() {
    awk '
        /^(creat|mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|mknod|mknodat|truncate|chmod|fchmodat|chown|lchown|fchownat|utime|utimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr)\(/ {
            print
            next
        }
        /^(open|openat|openat2)\(/ {
            if (!match($0, /"(\\x[0-9a-f][0-9a-f])*", (\{flags=)?[A-Za-z0-9_|]+/)) {
                print "not understood: " $0
                next
            }
            flags = substr($0, RSTART, RLENGTH)
            sub(/.*", (\{flags=)?/, "", flags)
            if (flags ~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE/)
                print
            next
        }
        /^bind\(.*sun_path="/ { print }  # a socket with a path is a file; one with @ is not
    ' "$@"
}

# Shared memory segments made (shmget) and not marked for removal
# (shmctl IPC_RMID): they would stay after the run.
kept_segments() {
    awk '
        /^shmget\(/ { id = $NF; made[id] = 1 }
        /^shmctl\([0-9]+, IPC_RMID/ { id = $0; sub(/^shmctl\(/, "", id); sub(/,.*/, "", id); delete made[id] }
        END { for (id in made) print "shared memory segment " id }
    ' "$@"
}

decoded() {  # the lines on stdin with their \xNN escapes as the bytes they stand for
    local line
    while IFS= read -r line; do printf '    %b\n' "$line"; done
}

# --- the runs ---------------------------------------------------------------------

# run NAME [VAR=VALUE...]: the session under strace, with a fresh HOME and
# temporary folder, no session bus, and the environment given; then the
# checks of what the run left.
run() {
    local name=$1
    shift
    local dir=$work/$name
    mkdir -p "$dir/tmp" "$dir/trace"
    mkdir -m 700 "$dir/home"  # private, as a login's home folder commonly is
    env -i PATH="$PATH" HOME="$dir/home" TMPDIR="$dir/tmp" DISPLAY="$DISPLAY" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$@" \
        strace -qq -ff -z -xx -s 4096 --seccomp-bpf -e trace=%file,%process,bind,shmget,shmctl \
        -o "$dir/trace/t" "$app" >"$dir/stderr" 2>&1 &
    strace_pid=$!

    if session; then pass "$name: the session runs to its end"; else fail "$name: the session runs to its end"; fi

    # strace ends when the last process it traces has ended.
    if poll 10 eval '! kill -0 "$strace_pid" 2>/dev/null'; then
        pass "$name: no process outlives the program"
    else
        fail "$name: no process outlives the program; left running:"
        local pid
        for pid in $(tracees); do echo "    $(tr '\0' ' ' <"/proc/$pid/cmdline")"; done
    fi
    stop_strace

    local files=("$dir"/trace/t.*) app_hex
    # The trace was read: it holds the program's start and files it opened.
    app_hex=$(printf '%s' "$app" | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
    if grep -qF "execve(\"$app_hex\"" "${files[@]}" && grep -q '^openat(.*O_RDONLY' "${files[@]}"; then
        pass "$name: the trace holds the program's start and the files it read"
    else
        fail "$name: the trace holds the program's start and the files it read"
    fi

    local found
    found=$( { changes "${files[@]}"; kept_segments "${files[@]}"; } | sort -u)
    if [[ -z $found ]]; then
        pass "$name: no file is created, written, renamed or removed"
    else
        fail "$name: no file is created, written, renamed or removed; the program did:"
        decoded <<<"$found"
        echo "  programs started:"
        grep -h '^execve(' "${files[@]}" | sed 's/, \[.*//' | decoded
    fi

    local left
    left=$(cd "$dir" && find home tmp -mindepth 1 | head -n 20)
    if [[ -z $left ]]; then pass "$name: HOME and the temporary folder stay empty"; else fail "$name: HOME and the temporary folder stay empty; found:"; sed 's/^/    /' <<<"$left"; fi

    if [[ ! -s $dir/stderr ]]; then pass "$name: nothing on stderr"; else fail "$name: nothing on stderr; it said:"; sed 's/^/    /' "$dir/stderr"; fi
}

mkdir -m 700 "$work/runtime"
run "a fresh runtime folder" XDG_RUNTIME_DIR="$work/runtime"
left=$(cd "$work/runtime" && find . -mindepth 1 | head -n 20)
if [[ -z $left ]]; then pass "the runtime folder stays empty"; else fail "the runtime folder stays empty; found:"; sed 's/^/    /' <<<"$left"; fi

# Qt would warn here and make TMPDIR/runtime-USER; the program lends it the
# private home folder for its look-up instead.
run "no runtime folder"

finish
