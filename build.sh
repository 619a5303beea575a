#!/usr/bin/env bash
# Builds the project on Debian 12: installs the missing tools (as root), builds
# the native tree build/native and the 32-bit Windows tree build/i686, and
# copies the deliverables that tree built (build/i686/dist/) into dist/.
#   ./build.sh            tools, both trees, dist/
#   ./build.sh --deps     only the tools
#   ./build.sh --no-deps  both trees and dist/, without looking at the tools
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
root=$PWD
jobs=$(nproc)

packages=(
  g++ make cmake googletest libgtest-dev python3 libpng-dev
  g++-mingw-w64-i686-posix
  wine wine64 wine32:i386 wine32-preloader:i386 xvfb xauth imagemagick
  locales
)
# qemu-user 7.2 (bookworm) crashes emulated processes that run several threads;
# 10 from bookworm-backports does not.
qemu_suite=bookworm-backports
qemu_min_version=1:10

# What the i686 build puts into its dist/ (cmake/Deliverable.cmake).
deliverables=(
  ml_quillo.dll
  PluginQuillo.dll
  Corvella0.4.exe
)

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "build.sh: $1; run ./build.sh as root" >&2
    exit 1
  fi
}

install_packages() {
  local missing=() package
  for package in "${packages[@]}"; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] ||
      missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  need_root "missing packages: ${missing[*]}"
  echo "build.sh: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configured_suite <suite>: true when apt has an enabled "deb" entry for the
# suite, as apt itself reads its sources (one-line or deb822, folded lines,
# "Enabled:", a flat "suite/").
configured_suite() {
  apt-get indextargets --format '$(RELEASE)' 'Target-Of: deb' 2>/dev/null | sed 's:/$::' | grep -qxF "$1"
}

# The backports suite, from the same archive as the machine's own Debian entry.
add_backports() {
  local list=/etc/apt/sources.list.d/quillo-backports.sources uris
  configured_suite "$qemu_suite" && return 0
  uris=$(apt-get indextargets --format '$(REPO_URI)' 'Target-Of: deb' 'Release: bookworm' 2>/dev/null | head -1)
  if [ -z "$uris" ]; then
    echo "build.sh: no Debian archive entry found to add $qemu_suite to" >&2
    exit 1
  fi
  printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uris" "$qemu_suite" >"$list"
  apt-get update -q
}

install_qemu() {
  local version
  version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
  if [ -n "$version" ] && [ -x /usr/bin/qemu-i386 ] &&
     dpkg --compare-versions "$version" ge "$qemu_min_version"; then
    return 0
  fi
  need_root "qemu-user $qemu_min_version or later is missing"
  echo "build.sh: installing qemu-user from $qemu_suite"
  export DEBIAN_FRONTEND=noninteractive
  add_backports
  apt-get install -y -q --no-install-recommends -t "$qemu_suite" qemu-user
}

# The kernel runs no 32-bit x86 code here: Wine's 32-bit loader runs under
# qemu-i386, registered machine-wide with binfmt_misc ("F": the interpreter is
# opened now, so it also works inside containers). Other checkouts may be
# starting 32-bit programs through that entry at any time: it is changed only
# when it names no interpreter or one older than 10 (7.2's qemu-i386-static,
# say), never because a check of 32-bit code failed once.

# qemu_registration <binfmt_misc dir>: what the qemu-i386 entry there needs:
# keep, enable (a disabled entry of a good interpreter), replace or add.
qemu_registration() {
  local entry=$1/qemu-i386 interpreter version
  [ -e "$entry" ] || { echo add; return; }
  interpreter=$(sed -n 's/^interpreter //p' "$entry")
  version=$("$interpreter" --version 2>/dev/null | sed -n '1s/^qemu-i386 version \([0-9.]*\).*/\1/p')
  if [ -z "$version" ] || dpkg --compare-versions "$version" lt 10; then
    echo replace
  elif grep -qx enabled "$entry"; then
    echo keep
  else
    echo enable
  fi
}

# A busy machine can fail one start; three failures in a row are an answer.
runs_32bit_code() {
  local try
  for try in 1 2 3; do
    /lib/ld-linux.so.2 --version >/dev/null 2>&1 && return 0
    sleep 1
  done
  return 1
}

register_qemu() {
  local misc=/proc/sys/fs/binfmt_misc interpreter=/usr/bin/qemu-i386 action
  action=$(qemu_registration $misc)
  if [ "$action" != keep ]; then
    need_root "qemu-i386 10 or later must be registered for 32-bit programs"
    [ -e $misc/register ] || mount -t binfmt_misc binfmt_misc $misc
    action=$(qemu_registration $misc)
  fi
  case $action in
    enable)
      echo 1 >$misc/qemu-i386
      ;;
    replace|add)
      echo "build.sh: registering $interpreter for 32-bit programs"
      [ "$action" = add ] || echo -1 >$misc/qemu-i386
      printf '%s\n' ":qemu-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$interpreter:F" \
        >$misc/register
      ;;
  esac
  if ! runs_32bit_code; then
    echo "build.sh: 32-bit programs do not run, with $(sed -n 's/^interpreter //p' $misc/qemu-i386) registered" >&2
    exit 1
  fi
}

build_trees() {
  cmake -S "$root" -B "$root/build/native"
  cmake --build "$root/build/native" -j"$jobs"
  # SITE_HOST in the environment names the lyrics site the shipped plugins
  # use, FALLBACK_HOST the host of the companion's fallback page; without
  # them they get the defaults, whatever an earlier build used.
  cmake -S "$root" -B "$root/build/i686" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" \
    -DSITE_HOST="${SITE_HOST:-quillo.example}" \
    -DFALLBACK_HOST="${FALLBACK_HOST:-quillo.example}"
  cmake --build "$root/build/i686" -j"$jobs"
}

# A file is copied only when it changed: an unchanged build leaves dist/ as it was.
copy_deliverables() {
  local file built=$root/build/i686/dist
  mkdir -p "$root/dist"
  for file in "${deliverables[@]}"; do
    if [ ! -f "$built/$file" ]; then
      echo "build.sh: deliverable build/i686/dist/$file was not built" >&2
      exit 1
    fi
    cmp -s "$built/$file" "$root/dist/$file" || cp "$built/$file" "$root/dist/$file"
    echo "build.sh: dist/$file"
  done
}

# Sourced (by the checks of these functions): only the functions.
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

case ${1:-} in
  --deps)
    install_packages
    install_qemu
    register_qemu
    ;;
  --no-deps)
    build_trees
    copy_deliverables
    ;;
  "")
    install_packages
    install_qemu
    register_qemu
    build_trees
    copy_deliverables
    ;;
  *)
    echo "usage: $0 [--deps|--no-deps]" >&2
    exit 2
    ;;
esac
