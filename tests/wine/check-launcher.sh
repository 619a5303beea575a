#!/bin/sh
# check-launcher.sh <launcher> <wine_launcher_probe.exe>
# A failed case keeps its report and status 1; a crash with a second thread
# alive, whose emulated process may end with status 0, still fails.
launcher=$1 probe=$2
fail() { echo "check-launcher: $*" >&2; exit 1; }

out=$("$launcher" "$probe" --gtest_also_run_disabled_tests --gtest_filter='*FailsWithSecondThread')
status=$?
echo "$out"
[ "$status" -eq 1 ] || fail "failing case ended with status $status, not 1"
echo "$out" | grep -q 'probe failure' || fail "failure message lost"
echo "$out" | grep -q '1 FAILED TEST' || fail "summary lost"

# The status of a crash varies from run to run; every run must fail. Now and
# then the crashed emulated process hangs instead (CTest's time-out would fail
# it): such a run is cut short and counts as failed.
for run in 1 2 3 4 5; do
  out=$(timeout -s KILL 20 "$launcher" "$probe" --gtest_also_run_disabled_tests \
          --gtest_filter='*CrashesWithSecondThread' 2>&1)
  status=$?
  echo "$out" | grep -q 'RUN .*CrashesWithSecondThread' || fail "crash probe did not run: $out"
  [ "$status" -ne 0 ] || fail "crash reported as success in run $run"
done
echo "check-launcher: ok"
