#!/bin/sh
# check-unstartable.sh <launcher> <testing_wine_unstartable.exe>
# A test program that Wine cannot start fails, and the launcher says so with
# Wine's own reason (here: the DLL it imports is missing).
launcher=$1 program=$2
out=$("$launcher" "$program" --gtest_list_tests 2>&1)
status=$?
echo "$out"
fail() { echo "check-unstartable: $*" >&2; exit 1; }
[ "$status" -ne 0 ] || fail "a program that never started was reported as success"
echo "$out" | grep -q "ended (status $status) before its main ran" || fail "the launcher did not say it never started"
echo "$out" | grep -q "err:.*testing_wine_absent" || fail "Wine's reason (the missing DLL) was not shown"
echo "check-unstartable: ok"
