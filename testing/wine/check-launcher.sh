#!/bin/sh
# check-launcher.sh <launcher> <testing_wine_launcher_probe.exe>
# A failed case keeps its report and status 1; a crash with a second thread
# alive, whose emulated process may end with status 0, still fails. Neither
# is ever run again.
launcher=$1 probe=$2
fail() { echo "check-launcher: $*" >&2; exit 1; }

# Under emulation the second thread now and then takes the process down while
# GoogleTest prints its summary; one clean run of three shows the launcher
# keeps the report, and every run must fail.
kept=
for run in 1 2 3; do
  out=$("$launcher" "$probe" --gtest_also_run_disabled_tests --gtest_filter='*FailsWithSecondThread')
  status=$?
  echo "$out"
  [ "$status" -ne 0 ] || fail "failing case reported as success in run $run"
  [ "$(echo "$out" | grep -c 'RUN .*FailsWithSecondThread')" -eq 1 ] || fail "failing case not run once in run $run"
  if [ "$status" -eq 1 ] && echo "$out" | grep -q 'probe failure' && echo "$out" | grep -q '1 FAILED TEST'; then
    kept=1
    break
  fi
done
[ -n "$kept" ] || fail "failure report or summary lost in every run, or status not 1"

# The status of a crash varies from run to run; every run must fail. Now and
# then the crashed emulated process hangs instead (CTest's time-out would fail
# it): such a run is cut short and counts as failed.
for run in 1 2 3 4 5; do
  out=$(timeout -s KILL 20 "$launcher" "$probe" --gtest_also_run_disabled_tests \
          --gtest_filter='*CrashesWithSecondThread' 2>&1)
  status=$?
  [ "$(echo "$out" | grep -c 'RUN .*CrashesWithSecondThread')" -eq 1 ] || fail "crash probe not run once: $out"
  [ "$status" -ne 0 ] || fail "crash reported as success in run $run"
done
echo "check-launcher: ok"
