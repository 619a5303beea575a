#!/bin/sh
# check-starts.sh <launcher> <testing_wine_unstartable.exe> <testing_wine_first_start_test.exe>
#                 <testing_wine_first_start_fails.dll>
# A test program that Wine did not start is started again, up to three starts,
# saying so with Wine's reason; one that ran its own code is never started
# again, and the launcher does not blame Wine for it.
launcher=$1 unstartable=$2
fail() { echo "check-starts: $*" >&2; exit 1; }
# A copy of its own: ctest may run the program's own test meanwhile.
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cp "$3" "$4" "$work/" || exit 1
first_start=$work/${3##*/}
again='starting it again'

# Never starts (the DLL it imports is missing): three starts, then a failure.
out=$("$launcher" "$unstartable" --gtest_list_tests 2>&1)
status=$?
echo "$out"
[ "$status" -ne 0 ] || fail "a program that never started was reported as success"
[ "$(echo "$out" | grep -c "$again")" -eq 2 ] || fail "not started exactly three times"
echo "$out" | grep -q "before Wine loaded it, in each of 3 starts: Wine did not start it" ||
  fail "the launcher did not say Wine never started it"
echo "$out" | grep -q "err:.*testing_wine_absent" || fail "Wine's reason (the missing DLL) was not shown"

# Its first start fails: started once more, then listed and run as usual.
for args in --gtest_list_tests --gtest_filter=FirstStart.*; do
  rm -f "$first_start.started"
  out=$("$launcher" "$first_start" "$args" 2>&1)
  status=$?
  echo "$out"
  [ "$status" -eq 0 ] || fail "$args: status $status after a first start that failed"
  [ "$(echo "$out" | grep -c "$again (2 of 3)")" -eq 1 ] || fail "$args: not started exactly twice"
  echo "$out" | grep -q 'RunsOnceWineStartedIt' || fail "$args: the test was not listed or run"
done

# Loaded, then ended from its own code before its main: one start, and the
# launcher says what happened.
out=$(QUILLO_PROBE_END_BEFORE_MAIN=1 "$launcher" "$first_start" --gtest_list_tests 2>&1)
status=$?
echo "$out"
[ "$status" -ne 0 ] || fail "a program that ended before its main was reported as success"
echo "$out" | grep -q "$again" && fail "a program that had run its own code was started again"
echo "$out" | grep -q "Wine did not start" && fail "Wine was blamed for a program that did start"
echo "$out" | grep -q "ended (status $status) after it was loaded, before its main ran" ||
  fail "the launcher did not say the program ended before its main"
echo "check-starts: ok"
