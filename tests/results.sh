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
finish() {
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}
