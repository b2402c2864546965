#!/usr/bin/env bash
# Without a display the program says, in Chinese and English, that it needs a
# graphical session and exits with code 1, before Qt is started: no abort and
# no core file. A platform named by the user still starts without a display.
#
#   bash tests/no_display.sh path/to/yanchuan-toolbox
#
# Prints "N passed, N failed" and exits non-zero on any failure.
set -u

app=${1:?usage: no_display.sh path/to/yanchuan-toolbox}
if [[ ! -x $app ]]; then
    echo "no_display: no executable at $app"
    exit 1
fi
app=$(realpath "$app")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/results.sh"

# Core dumps on, and each run in an empty folder of its own: where
# core_pattern is a plain file name (as Debian's "core"), a process that
# aborts leaves its core file there. Where it hands cores to a program, the
# exit code alone tells an abort (134) from the plain exit.
ulimit -c unlimited
core_pattern=$(cat /proc/sys/kernel/core_pattern 2>/dev/null)
echo "  core_pattern: $core_pattern"

# launch SECONDS [VAR=VALUE...] [-- ARG...]: the program with no display in
# its environment, started from an empty folder and stopped after SECONDS
# (timeout's code 124); sets rc.
launch() {
    local seconds=$1 vars=() args=()
    shift
    while (($#)) && [[ $1 != -- ]]; do vars+=("$1"); shift; done
    (($#)) && shift && args=("$@")
    rm -rf "$work/cwd" && mkdir "$work/cwd"
    (cd "$work/cwd" && exec env -i PATH="$PATH" HOME="$work" LANG=C.UTF-8 "${vars[@]}" \
        timeout "$seconds" "$app" "${args[@]}") >"$work/stdout" 2>"$work/stderr"
    rc=$?
}

launch 30
if [[ $rc == 1 ]]; then pass "without a display it exits with code 1"; else fail "without a display it exits with code 1 (it gave $rc)"; fi
if grep -q '需要图形桌面' "$work/stderr" && grep -q 'needs a graphical session' "$work/stderr"; then
    pass "it says on stderr, in Chinese and English, that a graphical session is needed"
else
    fail "it says on stderr, in Chinese and English, that a graphical session is needed; stderr:"
    sed 's/^/    /' "$work/stderr"
fi
left=$(ls -A "$work/cwd")
if [[ -z $left ]]; then pass "it leaves no core file"; else fail "it leaves no core file; found: $left"; fi

# With a platform named, a missing display is not the program's business: it
# is still running when stopped, where the check above ends it at once.
launch 3 QT_QPA_PLATFORM=offscreen
if [[ $rc == 124 ]]; then pass "with QT_QPA_PLATFORM=offscreen it runs"; else fail "with QT_QPA_PLATFORM=offscreen it runs (it ended with $rc)"; fi
launch 3 -- -platform offscreen
if [[ $rc == 124 ]]; then pass "with -platform offscreen it runs"; else fail "with -platform offscreen it runs (it ended with $rc)"; fi

finish
