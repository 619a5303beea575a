#!/usr/bin/env bash
# Measures the plugins under Wine (32-bit, as shipped), each with the recording
# fake browser control, and prints a table per plugin:
#   Winamp: from a track start on the player window to the browser's Navigate
#   call, over N track starts (default 1000), and the time init takes;
#   Media Player: from the player's report of playing to the browser's Navigate
#   call, over N reports, and the time the plug-in's Create takes.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
i686=build/i686
./build.sh
trap 'testing/wine/testbed.sh down "$i686" >/dev/null 2>&1 || true' EXIT
testing/wine/testbed.sh up "$i686"
echo "== Winamp plugin"
"$i686/wine-run-fake" "$i686/Winamp/tests/view/winamp_view_benchmark.exe" "${1:-1000}"
echo "== Media Player plug-in"
"$i686/wine-run-fake" "$i686/Windows Media Player/tests/plugin/wmp_plugin_benchmark.exe" "${1:-1000}"
