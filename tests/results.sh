# Counting results in the shell tests: source it, call pass or fail once for
# each check (or check NAME COMMAND...), and end with finish, which prints
# "N passed, N failed" and returns non-zero when a check failed.
passed=0
failed=0
pass() {
    passed=$((passed + 1))
    echo "PASS: $1"
}
fail() {
    failed=$((failed + 1))
    echo "FAIL: $1"
}
check() {  # check NAME COMMAND...: passes when the command succeeds
    local name=$1
    shift
    if "$@"; then pass "$name"; else fail "$name"; fi
}
holds() {  # holds CONDITION: for check, e.g. check NAME holds '[[ $a == "$b" ]]'
    eval "$1"
}
# within SECONDS "$@" (the script's own arguments): the rest of the script
# runs under a hard time limit. The first call runs the script again under
# timeout and ends with it; past the limit the run counts as one more failure.
within() {
    local limit=$1
    shift
    if [[ -z ${RESULTS_TIMED:-} ]]; then
        RESULTS_TIMED=1 exec timeout -k 10 "$limit" bash "$0" "$@"
    fi
    trap "echo 'FAIL: the run took longer than $limit s'; echo \"\$passed passed, \$((failed + 1)) failed\"; exit 1" TERM
}
# skip_test WHY: this test cannot run here (a tool is missing); exit code 77
# is ctest's skip (each shell test sets SKIP_RETURN_CODE 77), never a pass.
skip_test() {
    echo "SKIPPED: $1"
    exit 77
}
# quiet_period WHAT: a check that something does NOT happen can wait for no
# condition; it gives the program this one fixed time to do it, long enough
# for a key or click to reach it and be handled (a few milliseconds here),
# and says so in its log.
quiet_seconds=0.3
quiet_period() {
    echo "  (waiting $quiet_seconds s for nothing to happen: $1)"
    sleep "$quiet_seconds"
}
finish() {
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}
