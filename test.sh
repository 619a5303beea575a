#!/usr/bin/env bash
# Builds everything (./build.sh) and runs the tests: the native unit tests,
# then the 32-bit Windows tests under Wine. Exits non-zero if anything failed.
#   ./test.sh [ctest arguments]
# Arguments go to both ctest runs, e.g. ./test.sh -R View, ./test.sh -L wine;
# a tree none of whose tests they select is left out, and a selection that
# matches no test at all fails. One run at a time per checkout.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
jobs=$(nproc)
testbed=testing/wine/testbed.sh
i686=build/i686
start=$SECONDS

. testing/run-lock.sh
take_run_lock "./test.sh $*"

./build.sh --deps 9>&-

# The bed belongs to this run: testbed.sh ends what a killed earlier run left,
# and at the end takes down only a bed this run brought up.
export QUILLO_TESTBED_OWNER=$$
prepare_pid=
cleanup() {
  [ -z "$prepare_pid" ] || kill "$prepare_pid" 2>/dev/null || true
  "$testbed" down "$i686" 9>&- || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The display and the Wine prefixes come up while the trees build.
mkdir -p "$i686"
"$testbed" prepare "$i686" >"$i686/testbed-prepare.log" 2>&1 9>&- &
prepare_pid=$!

./build.sh --no-deps 9>&-

# The arguments, and how many tests of a tree they select.
args=("$@")
selected() {
  ctest --test-dir "$1" -N "${args[@]}" 9>&- | sed -n 's/^Total Tests: //p'
}

failed=()
ran=0
# run_tests <tree> <name> [ctest options]
run_tests() {
  local tree=$1 name=$2
  shift 2
  if [ ${#args[@]} -gt 0 ] && [ "$(selected "$tree")" = 0 ]; then
    echo "test.sh: no $name test matches: ${args[*]}"
    return 0
  fi
  ran=1
  local log=$tree/ctest-output.log
  ctest --test-dir "$tree" --output-on-failure --no-tests=error -j"$jobs" "$@" "${args[@]}" 2>&1 9>&- |
    tee "$log" 9>&- || failed+=("$name")
  # CTest counts a skipped or disabled test as passed; here every test runs
  # or fails. (The launcher's own probes run their disabled cases through a
  # script, as tests of their own.)
  if grep -q -e '(Skipped)$' -e '(Disabled)$' "$log"; then
    echo "test.sh: $name tests were skipped or disabled (listed above)" >&2
    failed+=("$name")
  fi
}

echo "== native tests"
run_tests build/native native

echo "== Wine tests"
prepared=0
wait "$prepare_pid" || prepared=$?
prepare_pid=
cat "$i686/testbed-prepare.log"
[ "$prepared" -eq 0 ] || { echo "test.sh: the Wine test bed did not come up" >&2; exit 1; }
"$testbed" up "$i686" 9>&-
run_tests "$i686" Wine --timeout 120

echo "test.sh: finished in $((SECONDS - start)) s"
if [ "$ran" -eq 0 ]; then
  echo "test.sh: FAILED: no test matches $*" >&2
  exit 1
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: FAILED: ${failed[*]} tests" >&2
  exit 1
fi
