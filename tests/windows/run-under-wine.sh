#!/usr/bin/env bash
# Runs one Windows test program under Wine for CTest.
#
# On a loaded machine Wine now and then fails to start a program at all: it
# exits at once with a failure and prints nothing, not even the test
# framework's first line. That is not the test failing, so such a start is
# tried again, twice at most. A run that prints anything counts as it is,
# pass or fail.
#
# Usage: run-under-wine.sh WINE64 PROGRAM [ARGS...]
set -u
wine64="$1"
shift
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
    "$wine64" "$@" >"$out" 2>"$err"
    status=$?
    if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ]; then
        break
    fi
    echo "run-under-wine: $1 did not start (status $status, attempt $attempt of 3)" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
