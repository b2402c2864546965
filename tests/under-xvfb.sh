#!/usr/bin/env bash
# Runs a command on a private X server of its own: starts Xvfb on a free
# display, runs the command with DISPLAY set and the xcb platform, stops Xvfb.
#
#   bash tests/under-xvfb.sh COMMAND [ARG...]
# Exits 77 (ctest's skip) when Xvfb is not installed.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: Xvfb is not installed; install the xvfb package to run this test." >&2
    exit 77
fi
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
for n in $(seq 40 99); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    # Xvfb writes the display number to -displayfd once it is ready; one that
    # finds the display taken after all exits without writing it.
    : >"$work/display"
    Xvfb ":$n" -nolisten tcp -screen 0 1280x1024x24 -dpi 96 -displayfd 3 \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        if [[ $(cat "$work/display") == "$n" ]]; then
            export DISPLAY=:$n
            break 2
        fi
        sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
if [[ -z $xvfb_pid ]]; then
    echo "Could not start Xvfb on a free display." >&2
    cat "$work/xvfb.log" >&2 2>/dev/null
    exit 1
fi
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
"$@"
