# Shared by the release checks: counts outcomes and prints one line per check, then a summary.
passed=0
failed=0

# Records the outcome of what was just run: `result $? "what was checked"`.
result() {
    if [ "$1" -eq 0 ]; then
        passed=$((passed + 1))
        echo "  ok: $2"
    else
        failed=$((failed + 1))
        echo "  FAILED: $2"
    fi
}

# The summary line; the exit status says whether every check passed.
finish() {
    echo "$1: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
