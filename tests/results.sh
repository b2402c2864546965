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
finish() {
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}
