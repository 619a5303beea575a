#!/usr/bin/env bash
# Builds everything (./build.sh) and runs every test: the native unit tests,
# then the 32-bit Windows tests under Wine. Exits non-zero if anything failed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
jobs=$(nproc)
testbed=testing/wine/testbed.sh
i686=build/i686
start=$SECONDS

./build.sh --deps

prepare_pid=
cleanup() {
  [ -z "$prepare_pid" ] || kill "$prepare_pid" 2>/dev/null || true
  "$testbed" down "$i686" >/dev/null 2>&1 || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The display and the Wine prefixes come up while the trees build.
mkdir -p "$i686"
"$testbed" prepare "$i686" >"$i686/testbed-prepare.log" 2>&1 &
prepare_pid=$!

./build.sh --no-deps

failed=()
echo "== native tests"
ctest --test-dir build/native --output-on-failure --no-tests=error -j"$jobs" || failed+=(native)

echo "== Wine tests"
prepared=0
wait "$prepare_pid" || prepared=$?
prepare_pid=
cat "$i686/testbed-prepare.log"
[ "$prepared" -eq 0 ] || { echo "test.sh: the Wine test bed did not come up" >&2; exit 1; }
"$testbed" up "$i686"
ctest --test-dir "$i686" --output-on-failure --no-tests=error -j"$jobs" --timeout 120 ||
  failed+=(Wine)

echo "test.sh: finished in $((SECONDS - start)) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: FAILED: ${failed[*]} tests" >&2
  exit 1
fi
