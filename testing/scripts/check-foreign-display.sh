#!/usr/bin/env bash
# check-foreign-display.sh <testbed.sh>
# An Xvfb that is not the bed's, on an id the bed recorded for its own (ids
# are reused), is neither ended by down nor reused by prepare. The prefixes
# are stand-ins marked ready, so that no Wine runs.
set -u
testbed=$1
tmp=$(mktemp -d)
foreign=
trap '[ -z "$foreign" ] || kill "$foreign" 2>/dev/null; "$testbed" down "$tmp/i686" >/dev/null 2>&1; rm -rf "$tmp"' EXIT
fail() { echo "check-foreign-display: $*" >&2; exit 1; }
# gone <pid>: the process ends within 5 s (a zombie counts as ended).
gone() {
  for _ in $(seq 50); do
    [ "$(sed 's/.*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null)" = Z ] || kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
unset QUILLO_TESTBED_OWNER
wine=$tmp/i686/wine
mkdir -p "$wine/pids" "$wine/real" "$wine/fake"
touch "$wine/real/.quillo-ready" "$wine/fake/.quillo-ready"

env -u QUILLO_TESTBED Xvfb -displayfd 3 -screen 0 64x64x24 -nolisten tcp \
  3>"$tmp/foreign.display" </dev/null >"$tmp/foreign.log" 2>&1 &
foreign=$!
for _ in $(seq 100); do
  [ -s "$tmp/foreign.display" ] && break
  sleep 0.1
done
[ -s "$tmp/foreign.display" ] || fail "the foreign Xvfb did not start: $(cat "$tmp/foreign.log")"
foreign_display=:$(tr -dc 0-9 <"$tmp/foreign.display")

# The records of a bed whose run is gone, naming the foreign Xvfb.
left_behind() {
  echo "$foreign" >"$wine/xvfb.pid"
  echo "$foreign" >"$wine/pids/xvfb"
  echo "$foreign_display" >"$wine/display"
  echo "1 1" >"$wine/owner"
}

left_behind
"$testbed" down "$tmp/i686" || fail "down failed"
kill -0 "$foreign" 2>/dev/null || fail "down ended an Xvfb that was not the bed's"

left_behind
"$testbed" prepare "$tmp/i686" || fail "prepare failed"
kill -0 "$foreign" 2>/dev/null || fail "prepare ended an Xvfb that was not the bed's"
display=$(cat "$wine/display")
[ "$display" != "$foreign_display" ] || fail "prepare reused the display of an Xvfb that was not the bed's"
own=$(cat "$wine/xvfb.pid")
"$testbed" down "$tmp/i686" || fail "second down failed"
gone "$own" || fail "down left the bed's own Xvfb running"
kill -0 "$foreign" 2>/dev/null || fail "down ended an Xvfb that was not the bed's"
echo "check-foreign-display: ok"
