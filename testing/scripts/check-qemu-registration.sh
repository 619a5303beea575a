#!/usr/bin/env bash
# check-qemu-registration.sh <build.sh>
# build.sh's decision about the machine-wide qemu-i386 entry, on a stand-in
# binfmt_misc folder with stand-in interpreters: only an entry that names no
# interpreter, or one older than 10, is replaced.
set -u
. "$1" || exit 1
set +e
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

# interpreter <name> <version line>: a program that answers --version so.
interpreter() {
  printf '#!/bin/sh\necho "%s"\n' "$2" >"$tmp/$1"
  chmod +x "$tmp/$1"
}
interpreter qemu10 'qemu-i386 version 10.0.2 (Debian 1:10.0.2+ds-1~bpo12+1)'
interpreter qemu11 'qemu-i386 version 11.1.0'
interpreter qemu72 'qemu-i386 version 7.2.19 (Debian 1:7.2+dfsg-7+deb12u16)'
interpreter broken 'not a qemu'

# state | interpreter named by the entry ("-": no entry) | expected
while read -r state named expected; do
  misc=$tmp/misc
  rm -rf "$misc"
  mkdir "$misc"
  if [ "$named" != - ]; then
    printf '%s\ninterpreter %s\nflags: F\noffset 0\n' "$state" "$tmp/$named" >"$misc/qemu-i386"
  fi
  got=$(qemu_registration "$misc")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $state entry naming $named: $got, expected $expected"
    fail=1
  fi
done <<'TABLE'
enabled  qemu10  keep
enabled  qemu11  keep
disabled qemu10  enable
enabled  qemu72  replace
disabled qemu72  replace
enabled  broken  replace
enabled  gone    replace
enabled  -       add
TABLE
[ $fail -eq 0 ] && echo "check-qemu-registration: ok"
exit $fail
