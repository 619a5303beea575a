# Sourced by test.sh, bench.sh and the companion's bench.sh and screenshot.sh:
# one of them at a time per checkout, since they share the build trees and the
# test bed. The lock (build/run.lock) is held on descriptor 9, which the
# scripts close for everything they start (9>&-).
#
# Every process a run starts carries the run's mark in its environment,
# QUILLO_RUN=<checkout>:<pid>:<start time>. A watcher of its own session ends
# them once the run has ended, however it ended (SIGKILL included), and takes
# down a bed the run left up; the next run ends whatever still carries the
# mark of a run that is gone.
. "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

# take_run_lock <name>: the lock for this run, or exit 1 naming its holder.
take_run_lock() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  mkdir -p "$root/build"
  exec 9>>"$root/build/run.lock"
  if ! flock -n 9; then
    # Only leftovers of a dead run, started before its descriptor was closed
    # for them, can hold it then.
    if [ -z "$(end_dead_runs "$root")" ] || ! flock -w 10 9; then
      echo "$1: another run is using this checkout: $(cat "$root/build/run.lock.owner" 2>/dev/null || echo '?')" >&2
      echo "$1: wait for it to end (or end it), then run again" >&2
      exit 1
    fi
  fi
  local ended
  ended=$(end_dead_runs "$root")
  [ -z "$ended" ] || echo "$1: ended what an earlier run left running: pids $ended" >&2
  export QUILLO_RUN=$root:$$:$(start_time $$)
  echo "$1 (pid $$), started $(date '+%F %T')" >"$root/build/run.lock.owner"
  env -u QUILLO_RUN -u QUILLO_TESTBED_OWNER setsid "$root/testing/run-watcher.sh" "$QUILLO_RUN" \
    </dev/null >"$root/build/run-watcher.log" 2>&1 9>&- &
}

# end_dead_runs <checkout>: ends the processes marked by a run of the
# checkout that no longer runs, and prints their ids.
end_dead_runs() {
  local pid mark run time pids=()
  while read -r pid mark; do
    [ "${mark%:*:*}" = "$1" ] || continue
    IFS=: read -r run time <<<"${mark##"$1":}"
    [ "$(start_time "$run" 2>/dev/null)" = "$time" ] || pids+=("$pid")
  done < <(marked QUILLO_RUN)
  end_processes "${pids[@]}"
  echo "${pids[*]}"
}
