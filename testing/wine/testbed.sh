#!/usr/bin/env bash
# The Wine test bed of an i686 build tree, kept in <build>/wine/:
#   testbed.sh prepare <build>  start Xvfb and create the prefixes "real" and
#                               "fake" (an existing, finished prefix is reused)
#   testbed.sh up <build>       prepare, register the fake browser control in
#                               "fake", point both prefixes' proxy at a site
#                               proxy port chosen now, keep both wineservers
#                               running; after this, ctest in <build> runs the
#                               Wine tests
#   testbed.sh down <build>     stop the wineservers and Xvfb
#   testbed.sh reclaim <build>  end the bed if the run that brought it up is
#                               gone (prepare and up do this first)
#
# A bed belongs to whoever brought it up: a script's run (test.sh, bench.sh
# set QUILLO_TESTBED_OWNER to their process id) or a developer by hand. A bed
# whose run is gone (killed, say) is ended by the next prepare or up, through
# the process ids it recorded, each checked to be still this bed's process:
# nothing without the bed's mark is ever ended or reused, an Xvfb included.
# A run's down leaves a bed it did not bring up; a down by hand refuses a bed
# that a live run uses. Actions on one bed never overlap.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../processes.sh"
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
prefixes=(real fake)

usage() { echo "usage: $0 prepare|up|down|reclaim <i686 build dir>" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
mkdir -p "$2"
build=$(cd "$2" && pwd)
dir=$build/wine
mkdir -p "$dir/pids"

# One action at a time per bed: flock holds the lock while this script runs
# again underneath, with the lock's descriptor closed (-o), so that nothing
# the bed starts and leaves running holds it.
if [ "${QUILLO_TESTBED_LOCKED:-}" != "$dir" ]; then
  status=0
  QUILLO_TESTBED_LOCKED=$dir flock -o -w 600 -E 75 "$dir/.lock" "$0" "$@" || status=$?
  [ "$status" -ne 75 ] || echo "testbed: another testbed.sh on $dir did not finish within 600 s" >&2
  exit "$status"
fi

# Every process the bed starts carries this mark, by which a recorded id is
# known to be still the bed's own process.
export QUILLO_TESTBED=$dir

export WINEARCH=win64 WINEDEBUG=-all LANG=C.UTF-8
# No Mono; no menu entries written into the user's home.
export WINEDLLOVERRIDES='mscoree=;winemenubuilder.exe=d'

# Windows path of a Linux path, through Wine's Z: drive.
winpath() { local p=$1; echo "Z:${p//\//\\}"; }

# ours <pid>: the process runs and was started by this bed.
ours() {
  [ -n "$1" ] && tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | grep -qxF "QUILLO_TESTBED=$dir"
}

# record <name> <pid>: remembers a process the bed started.
record() { echo "$2" >"$dir/pids/$1"; }
recorded() { cat "$dir/pids/$1" 2>/dev/null || true; }

# The owner of the bed as recorded: "<pid> <start time>", or "hand".
owner() { cat "$dir/owner" 2>/dev/null || true; }
this_owner() {
  if [ -n "${QUILLO_TESTBED_OWNER:-}" ]; then
    echo "$QUILLO_TESTBED_OWNER $(start_time "$QUILLO_TESTBED_OWNER")"
  else
    echo hand
  fi
}
# True when the recorded owner is a run that still runs.
owner_runs() {
  local pid time
  read -r pid time <<<"$(owner)"
  [ -n "$pid" ] && [ "$pid" != hand ] && [ "$(start_time "$pid" 2>/dev/null)" = "$time" ]
}
describe_owner() {
  local pid
  read -r pid _ <<<"$(owner)"
  echo "pid $pid ($(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline"))"
}

stop_prefixes() {
  local name
  for name in "${prefixes[@]}"; do
    if [ -d "$dir/$name" ]; then
      WINEPREFIX=$dir/$name "$wineserver" -k >/dev/null 2>&1 || true
    fi
  done
}

# The bed's Xvfb runs: the recorded id is an Xvfb with the bed's mark, not
# another one that got the id later.
xvfb_alive() {
  local pid
  [ -r "$dir/xvfb.pid" ] && pid=$(cat "$dir/xvfb.pid") && ours "$pid" &&
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]
}

start_display() {
  if xvfb_alive && [ -s "$dir/display" ]; then
    display=$(cat "$dir/display")
    return
  fi
  rm -f "$dir/display" "$dir/env"
  # Wine processes still tied to an earlier display would serve the tests.
  stop_prefixes
  # Xvfb picks a free display number and writes it to fd 3 once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$dir/display.tmp" </dev/null >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  record xvfb $!
  this_owner >"$dir/owner"
  local _
  for _ in $(seq 100); do
    [ -s "$dir/display.tmp" ] && break
    xvfb_alive || break
    sleep 0.1
  done
  if [ ! -s "$dir/display.tmp" ]; then
    echo "testbed: Xvfb did not start (see $dir/xvfb.log)" >&2
    exit 1
  fi
  display=:$(tr -dc 0-9 <"$dir/display.tmp")
  rm -f "$dir/display.tmp"
  echo "$display" >"$dir/display"
}

# Creates a prefix once; the marker says it was finished and configured.
init_prefix() {
  local name=$1 pfx=$dir/$1
  [ -e "$pfx/.quillo-ready" ] && return 0
  rm -rf "$pfx"
  (
    export WINEPREFIX=$pfx DISPLAY=$display
    "$wine64" wineboot -i
    "$wineserver" -w
    "$wine64" regedit /S "$(winpath "$here/settings.reg")"
    "$wineserver" -w
  ) >"$dir/init-$name.log" 2>&1 </dev/null
  if ! grep -q '"Managed"="N"' "$pfx/user.reg" 2>/dev/null; then
    echo "testbed: prefix $name was not set up (see $dir/init-$name.log)" >&2
    return 1
  fi
  touch "$pfx/.quillo-ready"
}

# Everything the bed runs: the prefixes' servers (and with them every Wine
# process of the prefixes, the keepers included), then whatever recorded
# process of the bed is still there, and Xvfb.
stop_bed() {
  rm -f "$dir/env"
  stop_prefixes
  # The display, also when a bed of an earlier version of this script left
  # only xvfb.pid (and marked it).
  if xvfb_alive; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; fi
  local file pid left=()
  for file in "$dir"/pids/*; do
    [ -e "$file" ] || continue
    pid=$(cat "$file")
    if ours "$pid"; then
      kill "$pid" 2>/dev/null || true
      left+=("$pid")
    fi
    rm -f "$file"
  done
  # Wine processes that lost their server (it ended or was killed) stay
  # behind; they still carry the bed's mark.
  for pid in $(marked_as QUILLO_TESTBED "$dir"); do
    kill "$pid" 2>/dev/null || true
    left+=("$pid")
  done
  local _ alive
  for _ in $(seq 50); do
    alive=0
    for pid in "${left[@]}"; do ours "$pid" && alive=1; done
    [ "$alive" -eq 1 ] || break
    sleep 0.1
  done
  for pid in "${left[@]}"; do
    if ours "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
  done
  # Launchers killed at a time-out leave their status files behind.
  rm -f "$dir/xvfb.pid" "$dir/display" "$dir/owner" "$dir"/status.*
}

# A bed whose run ended without taking it down goes before a new one comes.
reclaim() {
  local pid
  read -r pid _ <<<"$(owner)"
  [ -n "$pid" ] && [ "$pid" != hand ] || return 0
  owner_runs && return 0
  echo "testbed: ending the bed that run $pid left behind"
  stop_bed
}

prepare() {
  reclaim
  start_display
  local start=$SECONDS pids=() name failed=0
  for name in "${prefixes[@]}"; do
    if [ ! -e "$dir/$name/.quillo-ready" ]; then
      echo "testbed: creating Wine prefix $name"
      init_prefix "$name" &
      pids+=($!)
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || exit 1
  [ ${#pids[@]} -eq 0 ] || echo "testbed: prefixes ready in $((SECONDS - start)) s"
}

# Keeps the prefix's server and services running between the many short test
# processes; services start here, detached from any test's output.
warm() {
  local pfx=$dir/$1
  # Fails harmlessly when the server already runs.
  WINEPREFIX=$pfx "$wineserver" -p </dev/null >/dev/null 2>&1 || true
  local proc pid
  for proc in /proc/[0-9]*; do
    pid=${proc#/proc/}
    if [[ "$(cat "$proc/comm" 2>/dev/null)" == wineserver* ]] && ours "$pid" &&
       tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "WINEPREFIX=$pfx"; then
      record "wineserver-$1" "$pid"
    fi
  done
  # Right after a prefix was made its first program can fail to start; that
  # only costs the warm-up, so try once more and go on either way.
  local try
  for try in 1 2; do
    WINEPREFIX=$pfx DISPLAY=$display "$wine64" cmd /c exit </dev/null >>"$dir/warm-$1.log" 2>&1 && return 0
    sleep 1
  done
  return 0
}

# A free loopback port, chosen at run time so that two beds on one machine
# never share it.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Every request for a named host goes to the site proxy port, where a test's
# site stub answers it (SiteStub::StartAsSiteProxy): the shipped binaries keep
# their real site host and are still served on loopback. Loopback addresses
# are fetched directly.
point_proxy() {
  local pfx=$dir/$1 port=$2 reg=$dir/proxy-$1.reg
  printf '%s\r\n' 'REGEDIT4' '' \
    '[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings]' \
    '"ProxyEnable"=dword:00000001' "\"ProxyServer\"=\"127.0.0.1:$port\"" \
    '"ProxyOverride"="<local>;127.0.0.1;localhost"' >"$reg"
  WINEPREFIX=$pfx DISPLAY=$display "$wine64" regedit /S "$(winpath "$reg")" </dev/null >>"$dir/warm-$1.log" 2>&1
}

# The desktop process inherits the standard error of the process that starts
# it; started from a test, CTest would wait for it to end (DesktopKeeper.cpp).
# The keeper starts it here, with the warm-up log, and keeps it for the run.
keep_desktop() {
  local pfx=$dir/$1 keeper=$build/testing/wine/wine_desktop_keeper.exe ready=$dir/$1/.quillo-desktop
  if [ ! -e "$keeper" ]; then
    echo "testbed: $keeper not built; tests in prefix $1 may wait for the desktop process"
    return 0
  fi
  # One keeper per prefix, however often the bed is brought up.
  if [ -e "$ready" ] && ours "$(recorded "keeper-$1")"; then
    return 0
  fi
  rm -f "$ready"
  WINEPREFIX=$pfx DISPLAY=$display setsid "$wine64" "$keeper" "$(winpath "$ready")" \
    </dev/null >>"$dir/warm-$1.log" 2>&1 &
  record "keeper-$1" $!
  local _
  for _ in $(seq 600); do
    [ -e "$ready" ] && return 0
    sleep 0.1
  done
  echo "testbed: the desktop keeper of prefix $1 did not come up (see $dir/warm-$1.log)" >&2
  return 1
}

# The launcher of prefix "fake" runs nothing until the marker says that the
# fake serves the browser's class id there.
register_fake() {
  local dll=$build/testing/fake_browser/fake_browser.dll
  if [ ! -e "$dll" ]; then
    rm -f "$dir/fake/.quillo-fake-registered"
    echo "testbed: $dll not built; tests in prefix fake will not run"
    return 0
  fi
  # Registering again changes nothing for tests that run meanwhile.
  if ! WINEPREFIX=$dir/fake DISPLAY=$display \
      "$wine64" regsvr32 /s "$(winpath "$dll")" </dev/null >"$dir/register-fake.log" 2>&1; then
    rm -f "$dir/fake/.quillo-fake-registered"
    echo "testbed: registering $dll failed (see $dir/register-fake.log)" >&2
    exit 1
  fi
  touch "$dir/fake/.quillo-fake-registered"
}

case $action in
  prepare)
    prepare
    ;;
  up)
    # A bed that is up keeps its port: tests of a run may be using it.
    proxy_port=
    if [ -r "$dir/env" ] && xvfb_alive; then
      proxy_port=$(sed -n 's/^QUILLO_SITE_PROXY_PORT=//p' "$dir/env")
    fi
    prepare
    [ -n "$proxy_port" ] || proxy_port=$(free_port)
    { warm real && point_proxy real "$proxy_port" && keep_desktop real; } &
    warm_real=$!
    warm fake
    point_proxy fake "$proxy_port"
    keep_desktop fake
    wait "$warm_real"
    register_fake
    printf 'DISPLAY=%s\nQUILLO_SITE_PROXY_PORT=%s\n' "$display" "$proxy_port" >"$dir/env"
    echo "testbed: up on display $display, site proxy port $proxy_port ($dir)"
    ;;
  reclaim)
    reclaim
    ;;
  down)
    if [ "$(owner)" != "$(this_owner)" ] && [ -n "$(owner)" ]; then
      if [ -n "${QUILLO_TESTBED_OWNER:-}" ]; then
        echo "testbed: leaving the bed up: this run did not bring it up"
        exit 0
      fi
      if owner_runs; then
        echo "testbed: not taken down: the bed is in use by $(describe_owner)" >&2
        exit 1
      fi
    fi
    stop_bed
    ;;
  *)
    usage
    ;;
esac
