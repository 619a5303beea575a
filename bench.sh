#!/usr/bin/env bash
# Measures the Winamp plugin under Wine (32-bit, as shipped): the time from a
# track start on the player window to the browser's Navigate call, over N track
# starts (default 1000), and the time init takes. Prints a table.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
i686=build/i686
./build.sh
trap 'testing/wine/testbed.sh down "$i686" >/dev/null 2>&1 || true' EXIT
testing/wine/testbed.sh up "$i686"
"$i686/wine-run-fake" "$i686/Winamp/tests/view/view_benchmark.exe" "${1:-1000}"
