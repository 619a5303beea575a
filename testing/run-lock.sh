# Sourced by test.sh and bench.sh: one of them at a time per checkout, since
# they share the build trees and the test bed. The lock goes with the process,
# even when it is killed; it is taken on descriptor 9, which the scripts close
# for everything they start (9>&-), so that nothing left running holds it.
take_run_lock() {
  mkdir -p build
  exec 9>>build/run.lock
  if ! flock -n 9; then
    echo "$1: another run is using this checkout: $(cat build/run.lock.owner 2>/dev/null || echo '?')" >&2
    echo "$1: wait for it to end (or end it), then run again" >&2
    exit 1
  fi
  echo "$1 (pid $$), started $(date '+%F %T')" >build/run.lock.owner
}
