# Sourced by the run lock and the test bed: processes known by the mark they
# carry in their environment (a variable every process they start inherits),
# and by their start time, which tells a process apart from a later one that
# got the same id.

# start_time <pid>: in clock ticks since boot; fails when the process is gone.
start_time() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  set -- ${stat##*) }
  echo "${20}"
}

# marked <name>: "<pid> <value>" for every process (but this shell) whose
# environment has the variable <name>; one grep over all of them.
marked() {
  local entry file
  grep -z -H -a "^$1=" /proc/[0-9]*/environ 2>/dev/null |
    while IFS= read -r -d '' entry; do
      file=${entry%%:*}
      file=${file#/proc/}
      [ "${file%/environ}" = $$ ] || echo "${file%/environ} ${entry#*:$1=}"
    done
}

# marked_as <name> <value>: ids of the processes whose <name> is <value>.
marked_as() {
  local pid value
  while read -r pid value; do
    [ "$value" = "$2" ] && echo "$pid"
  done < <(marked "$1")
}

# end_processes <pid>...: TERM, up to 5 s to end, then KILL; a process is
# known by its start time too, so that an id reused meanwhile is spared.
end_processes() {
  local pid time procs=() alive round
  for pid in "$@"; do
    time=$(start_time "$pid") && procs+=("$pid:$time")
  done
  for round in $(seq 51); do
    alive=()
    for pid in "${procs[@]}"; do
      [ "$(start_time "${pid%:*}")" = "${pid#*:}" ] && alive+=("$pid")
    done
    [ ${#alive[@]} -gt 0 ] || return 0
    for pid in "${alive[@]}"; do
      if [ "$round" -eq 1 ]; then kill "${pid%:*}"; elif [ "$round" -eq 51 ]; then kill -KILL "${pid%:*}"; fi
    done 2>/dev/null
    procs=("${alive[@]}")
    sleep 0.1
  done
}
