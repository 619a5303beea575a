#!/usr/bin/env bash
# Takes a screenshot of the shipped Corvella0.4.exe beside the stand-in
# iTunes under the Wine test bed's Xvfb display, placed by the program itself:
# the panel at the window's right edge, or with --collapsed the strip there
# instead (after a click on the panel's tab):
#   Corvella0.4/tests/app/screenshot.sh [--collapsed] [shot.png]
#   (default corvella-shot.png)
# Needs a built i686 tree (./build.sh). Takes the checkout's run lock, like
# ./test.sh; uses the bed when it is up, else brings it up and down again.
# Serves on port 6666: run it under flock /tmp/quillo-port-6666.lock.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
i686=$root/build/i686
collapse=
if [ "${1:-}" = --collapsed ]; then
  collapse=--collapse
  shift
fi
shot=$(realpath -m "${1:-corvella-shot.png}")
standin=$i686/Corvella0.4/tests/app/corvella_itunes_standin.exe
testbed=$root/testing/wine/testbed.sh

[ -f "$standin" ] || { echo "screenshot.sh: $standin not built; run ./build.sh" >&2; exit 1; }
. "$root/testing/run-lock.sh"
take_run_lock Corvella0.4/tests/app/screenshot.sh
# A bed this run brings up is its own, and goes down at its end.
export QUILLO_TESTBED_OWNER=$$
log=$(mktemp)
done_file=$(mktemp -u)
standin_pid=
cleanup() {
  if [ -n "$standin_pid" ]; then
    # The stand-in ends once this file exists, and the program with it.
    touch "$done_file"
    wait "$standin_pid" 2>/dev/null || true
  fi
  rm -f "$log" "$done_file"
  "$testbed" down "$i686" >/dev/null 2>&1 9>&- || true
}
trap cleanup EXIT
"$testbed" up "$i686" >/dev/null 9>&-

# The stand-in holds the scene for up to a minute, or until the shot is taken.
"$i686/wine-run-real" "$standin" $collapse --hold-ms 60000 --until-file "$done_file" >"$log" 2>&1 9>&- &
standin_pid=$!
for _ in $(seq 1200); do
  grep -q '^ready' "$log" && break
  kill -0 "$standin_pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q '^ready' "$log"; then
  echo "screenshot.sh: the companion's forms did not come up:" >&2
  cat "$log" >&2
  exit 1
fi
. "$i686/wine/env"
import -display "$DISPLAY" -window root "$shot" 9>&-
echo "screenshot.sh: $shot"
