#!/usr/bin/env bash
# Figures for the shipped Corvella0.4.exe under Wine (32-bit, emulated):
#   start-up    from CreateProcess to both forms shown, over 5 starts
#   idle cost   CPU time of the program over N seconds (default 30) beside
#               an idle stand-in iTunes, read from /proc (the emulated
#               process's own GetProcessTimes under-reports); in
#               the same run, alternated with it twice, two bare baselines:
#               corvella_bare_baseline.exe (two borderless windows of the
#               forms' sizes, a 20 ms Sleep and message loop that looks for
#               iTunes once a pass) and corvella_bare_asking_baseline.exe
#               (that, also asking the iTunes window's rectangle, the window
#               behind it and whether it still exists a pass: the floor of
#               the program's own loop), and the program's ratio to each
#   loop        how long a message sent to the panel waits for the loop,
#               and the length of one pass of the loop that follows from it
#   sends       from a sender's send to the panel's Navigate (a bench build
#               of the program beside the recording browser control), and to
#               the request at a loopback site stub (the shipped program,
#               Wine's own browser control): median and p95 over N sends
#               (default 200), each once the previous one was fetched
#   following   passes of the loop until the forms follow a move of the
#               iTunes window, and until they follow a screen-wide window
#               that the program narrows
#   Corvella0.4/tests/app/bench.sh [seconds] [sends]
# Needs a built i686 tree (./build.sh). Takes the checkout's run lock, like
# ./test.sh; uses the Wine test bed when it is up, else brings it up and down
# again. Serves on port 6666: run it under flock /tmp/quillo-port-6666.lock.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
i686=$root/build/i686
seconds=${1:-30}
sends=${2:-200}
standin=$i686/Corvella0.4/tests/app/corvella_itunes_standin.exe
bench_companion=$i686/Corvella0.4/tests/app/corvella_bench_companion.exe
bare_baseline=$i686/Corvella0.4/tests/app/corvella_bare_baseline.exe
asking_baseline=$i686/Corvella0.4/tests/app/corvella_bare_asking_baseline.exe
shipped=$i686/dist/Corvella0.4.exe
testbed=$root/testing/wine/testbed.sh

for built in "$standin" "$bench_companion" "$bare_baseline" "$asking_baseline" "$shipped"; do
  [ -f "$built" ] || { echo "bench.sh: $built not built; run ./build.sh" >&2; exit 1; }
done
. "$root/testing/run-lock.sh"
take_run_lock Corvella0.4/tests/app/bench.sh
# A bed this run brings up is its own, and goes down at its end.
export QUILLO_TESTBED_OWNER=$$
log=$(mktemp)
stamps=$(mktemp)
done_file=$(mktemp -u)
# This run's own copies of the programs measured idle: a directory no other
# process's path names, so that the process found is this run's.
own=$(mktemp -d)
cp "$shipped" "$bare_baseline" "$asking_baseline" "$own/"
standin_pid=
cleanup() {
  if [ -n "$standin_pid" ]; then
    # The idle stand-in ends early once this file exists, and the program with it.
    touch "$done_file"
    wait "$standin_pid" 2>/dev/null || true
  fi
  rm -rf "$log" "$stamps" "$done_file" "$own"
  "$testbed" down "$i686" >/dev/null 2>&1 9>&- || true
}
trap cleanup EXIT
"$testbed" up "$i686" >/dev/null 9>&-

# The emulated Windows program's Linux process: qemu-i386 running Wine's
# loader with the program's path after it, in this run's own directory.
pid_of() {
  local match
  # One grep over every command line (a loop of its own per process is slow
  # on a busy machine), the text to find in a file, so that grep's own
  # command line does not hold it.
  printf '%s\n' "${own##*/}\\$1" >"$own/.wanted"
  match=$(grep -l -a -F -f "$own/.wanted" /proc/[0-9]*/cmdline 2>/dev/null | head -1)
  [ -n "$match" ] || return 1
  match=${match#/proc/}
  echo "${match%/cmdline}"
}

# utime + stime of the process, in clock ticks: all its threads, those that
# have ended included (a sum over the live threads drops theirs).
cpu_ticks() {
  local fields
  fields=$(sed 's/.*) //' /proc/"$1"/stat)
  set -- $fields
  echo $((${12} + ${13}))
}


echo "== start-up (CreateProcess to both forms shown)"
"$i686/wine-run-real" "$standin" --starts 5 >"$log" 2>&1 9>&- || { cat "$log" >&2; exit 1; }
grep '^started' "$log"

# idle <program> [stand-in options]: the program's CPU over $seconds s beside
# an idle stand-in, in per cent of one core, into $idle_cpu.
idle() {
  local program=$1 pid p0 p1
  shift
  rm -f "$done_file"
  # Emptied before the stand-in starts: the earlier run's "ready" must not count.
  : >"$log"
  "$i686/wine-run-real" "$standin" --companion "$own/$program" --hold-ms $(((seconds + 120) * 1000)) \
    --until-file "$done_file" "$@" >"$log" 2>&1 9>&- &
  standin_pid=$!
  for _ in $(seq 1200); do
    grep -q '^ready' "$log" && break
    kill -0 "$standin_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^ready' "$log" || { echo "bench.sh: $program did not come up" >&2; cat "$log" >&2; exit 1; }
  pid=$(pid_of "$program") || { echo "bench.sh: the process of $program not found" >&2; exit 1; }
  p0=$(cpu_ticks "$pid")
  sleep "$seconds"
  [ -r /proc/"$pid"/stat ] || { echo "bench.sh: $program ended early" >&2; cat "$log" >&2; exit 1; }
  p1=$(cpu_ticks "$pid")
  touch "$done_file"
  # The stand-in's last line may come after its launcher has returned.
  for _ in $(seq 600); do
    grep -q '^exit code' "$log" && break
    sleep 0.1
  done
  wait "$standin_pid" || true
  standin_pid=
  # 0, or 1 when iTunes went between a pass's placement and its own check.
  grep -q '^exit code [01]' "$log" || { echo "bench.sh: $program did not end" >&2; cat "$log" >&2; exit 1; }
  idle_cpu=$(awk -v t="$((p1 - p0))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN { printf "%.2f", 100 * t / hz / s }')
}

echo "== idle beside an idle stand-in iTunes, ${seconds} s a run: the program and two bare baselines, alternated"
program_runs=()
baseline_runs=()
asking_runs=()
for round in 1 2; do
  idle Corvella0.4.exe
  program_runs+=("$idle_cpu")
  echo "program         run $round: $idle_cpu % of one core"
  idle corvella_bare_baseline.exe --bare
  baseline_runs+=("$idle_cpu")
  echo "bare baseline   run $round: $idle_cpu % of one core"
  idle corvella_bare_asking_baseline.exe --bare
  asking_runs+=("$idle_cpu")
  echo "asking baseline run $round: $idle_cpu % of one core"
done
awk -v p="${program_runs[*]}" -v b="${baseline_runs[*]}" -v a="${asking_runs[*]}" '
  function mean(text,   parts, n, i, sum) {
    n = split(text, parts, " ")
    for (i = 1; i <= n; i++) sum += parts[i]
    return sum / n
  }
  function ratio(x, y) { return y > 0 ? x / y : 0 }
  BEGIN {
    pm = mean(p); bm = mean(b); am = mean(a)
    printf "idle: program %.2f %%, bare baseline %.2f %%, asking baseline %.2f %% of one core\n", pm, bm, am
    printf "idle: ratio to the bare baseline %.2f; to the asking baseline %.2f (goal: at most 1.1)\n",
      ratio(pm, bm), ratio(pm, am)
  }'

echo "== loop"
"$i686/wine-run-real" "$standin" --loop-samples 300 >"$log" 2>&1 9>&- || { cat "$log" >&2; exit 1; }
grep -E '^(answer|exit code)' "$log"

echo "== sends, ${sends}: to Navigate (bench build, recording browser control)"
"$i686/wine-run-fake" "$standin" --companion "$bench_companion" --navigate-stamps "$stamps" \
  --sends "$sends" >"$log" 2>&1 9>&- || { cat "$log" >&2; exit 1; }
grep -E '^send to Navigate' "$log"

echo "== sends, ${sends}: to the request at the site stub (shipped program, Wine's browser control); following"
"$i686/wine-run-real" "$standin" --loop-samples 100 --sends "$sends" --follow 40 >"$log" 2>&1 9>&- ||
  { cat "$log" >&2; exit 1; }
grep -E '^(answer|send to request|sends never|move|screen-wide)' "$log"
