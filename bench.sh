#!/usr/bin/env bash
# Measures the plugins under Wine (32-bit, as shipped), each with the recording
# fake browser control, and prints a table per plugin:
#   Winamp: from a track start on the player window to the browser's Navigate
#   call, over N track starts (default 1000), and the time init takes;
#   Media Player: from the player's report of playing to the browser's Navigate
#   call, over N reports, and the time the plug-in's Create takes.
# Builds the trees (./build.sh --no-deps: the tools must be there). A test bed
# that is up already is used and left up.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
i686=build/i686
. testing/run-lock.sh
take_run_lock ./bench.sh
./build.sh --no-deps 9>&-
export QUILLO_TESTBED_OWNER=$$
trap 'testing/wine/testbed.sh down "$i686" 9>&- >/dev/null 2>&1 || true' EXIT
testing/wine/testbed.sh up "$i686" 9>&-
echo "== Winamp plugin"
"$i686/wine-run-fake" "$i686/Winamp/tests/view/winamp_view_benchmark.exe" "${1:-1000}" 9>&-
echo "== Media Player plug-in"
"$i686/wine-run-fake" "$i686/Windows Media Player/tests/plugin/wmp_plugin_benchmark.exe" "${1:-1000}" 9>&-
