#!/usr/bin/env bash
# check-killed-run.sh <testing folder>
# A run (a stand-in for test.sh in a checkout of its own) killed with SIGKILL,
# alone or with its process group, leaves no process and no lock: not a child
# that closed the lock's descriptor, not a pipeline's tee, not one that kept
# the descriptor. And a run ends what a dead run left holding the lock.
set -u
tmp=$(mktemp -d)
fail() { echo "check-killed-run: $*" >&2; exit 1; }
mkdir -p "$tmp/testing"
cp "$1/run-lock.sh" "$1/processes.sh" "$1/run-watcher.sh" "$tmp/testing/"
. "$1/processes.sh"
# Whatever a failed check leaves.
trap 'end_processes $(marked QUILLO_RUN | awk -v t="$tmp:" "index(\$2, t) == 1 { print \$1 }"); rm -rf "$tmp"' EXIT
cat >"$tmp/run.sh" <<'RUN'
#!/usr/bin/env bash
cd "$(dirname "$0")"
. testing/run-lock.sh
take_run_lock ./run.sh
sleep 600 9>&- &
sleep 600 &
echo "$QUILLO_RUN" >mark
sleep 600 9>&- | tee tee.log 9>&-
RUN
chmod +x "$tmp/run.sh"

# marked_by <mark>: ids of the processes that carry it.
marked_by() { marked_as QUILLO_RUN "$1"; }
# start_run: the run in a process group of its own; sets run and mark.
start_run() {
  rm -f "$tmp/mark"
  setsid "$tmp/run.sh" </dev/null >"$tmp/run.log" 2>&1 &
  run=$!
  echo "$run" >"$tmp/run.pid"
  for _ in $(seq 100); do
    [ -s "$tmp/mark" ] && [ "$(marked_by "$(cat "$tmp/mark")" | wc -l)" -ge 4 ] && break
    sleep 0.1
  done
  mark=$(cat "$tmp/mark" 2>/dev/null)
  [ -n "$mark" ] || fail "the run did not start: $(cat "$tmp/run.log")"
}
# nothing_left <how>: within 15 s no process carries the mark and the lock is free.
nothing_left() {
  for _ in $(seq 150); do
    [ -z "$(marked_by "$mark")" ] && break
    sleep 0.1
  done
  [ -z "$(marked_by "$mark")" ] || fail "$1: left running: $(marked_by "$mark" | tr '\n' ' ')"
  flock -n "$tmp/build/run.lock" true || fail "$1: the run lock is still held"
}

start_run
kill -KILL "$run"
nothing_left "the run killed"

start_run
kill -KILL -- -"$run"
nothing_left "the run's process group killed"

# A dead run's leftover holding the lock: the next run ends it and runs.
env QUILLO_RUN="$tmp:1:1" flock "$tmp/build/run.lock" sleep 600 </dev/null >/dev/null 2>&1 &
for _ in $(seq 50); do flock -n "$tmp/build/run.lock" true || break; sleep 0.1; done
start_run
[ -z "$(marked_by "$tmp:1:1")" ] || fail "the next run left a dead run's leftover running"
kill -KILL "$run"
nothing_left "the next run killed"
echo "check-killed-run: ok"
