# For the shell tests: a test that cannot run here for want of a tool is skipped (exit 77), but
# fails in CI, where every tool must be installed.
# shellcheck shell=bash

skip_or_fail() {
    if [ "${CI:-}" = "true" ]; then
        echo "FAIL: $1"
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip_or_fail "$tool is not installed"
    done
}
