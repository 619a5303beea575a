#!/usr/bin/env bash
# run-watcher.sh <mark>: started by take_run_lock (run-lock.sh) in a session
# of its own, so that nothing that ends the run's process group ends it too.
# Waits for the run named by the mark (<checkout>:<pid>:<start time>) to end,
# then ends every process that still carries the mark, and the bed the run
# brought up and did not take down.
set -uo pipefail
mark=$1
root=${mark%:*:*}
IFS=: read -r run time <<<"${mark##"$root":}"
. "$root/testing/processes.sh"

# The run's own processes; the bed's are left to reclaim below, since its
# wineservers end their Wine processes in order.
run_processes() { marked_as QUILLO_RUN "$mark"; }

while [ "$(start_time "$run")" = "$time" ]; do sleep 0.5; done
left=$(run_processes)
[ -z "$left" ] || echo "run $run ended; ending what it left running:" $left
others=()
for pid in $left; do
  grep -qz '^QUILLO_TESTBED=' "/proc/$pid/environ" 2>/dev/null || others+=("$pid")
done
end_processes "${others[@]}"
[ ! -d "$root/build/i686/wine" ] || "$root/testing/wine/testbed.sh" reclaim "$root/build/i686"
# Whatever started meanwhile.
for _ in 1 2 3; do
  left=$(run_processes)
  [ -n "$left" ] || break
  end_processes $left
done
