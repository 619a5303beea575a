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

# enabled_suite <suite> [<apt dir>]: true when an enabled entry of apt's
# sources names the suite: a "deb" line of sources.list or a *.list file, or a
# stanza of a *.sources file with Types deb, the suite among its Suites and
# not "Enabled: no". Comments and files apt does not read (*.disabled, *.save)
# do not count.
enabled_suite() {
  local suite=$1 apt=${2:-/etc/apt} file
  for file in "$apt/sources.list" "$apt"/sources.list.d/*.list; do
    [ -r "$file" ] || continue
    awk -v suite="$suite" '
      { sub(/#.*/, ""); sub(/\[[^]]*\]/, "") }
      $1 == "deb" && $3 == suite { found = 1 }
      END { exit !found }' "$file" && return 0
  done
  for file in "$apt"/sources.list.d/*.sources; do
    [ -r "$file" ] || continue
    awk -v suite="$suite" '
      function stanza() { if (deb && named && enabled) found = 1; deb = named = 0; enabled = 1 }
      BEGIN { enabled = 1 }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { stanza(); next }
      { field = tolower($1) }
      field == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      field == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) named = 1 }
      field == "enabled:" && tolower($2) == "no" { enabled = 0 }
      END { stanza(); exit !found }' "$file" && return 0
  done
  return 1
}

# The backports suite, from the same archive as the machine's own Debian entry.
add_backports() {
  local list=/etc/apt/sources.list.d/quillo-backports.sources uris
  enabled_suite "$qemu_suite" && return 0
  uris=$(awk '/^URIs:/ && !done { print $2; done = 1 }' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
  [ -n "$uris" ] ||
    uris=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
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
# opened now, so it also works inside containers). An entry that names another
# interpreter (7.2's qemu-i386-static, say) is replaced.
register_qemu() {
  local misc=/proc/sys/fs/binfmt_misc interpreter=/usr/bin/qemu-i386
  if grep -qx "interpreter $interpreter" $misc/qemu-i386 2>/dev/null &&
     grep -qx enabled $misc/qemu-i386 && /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    return 0
  fi
  need_root "qemu-i386 must be registered for 32-bit programs"
  [ -e $misc/register ] || mount -t binfmt_misc binfmt_misc $misc
  [ -e $misc/qemu-i386 ] && echo -1 >$misc/qemu-i386
  printf '%s\n' ":qemu-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$interpreter:F" \
    >$misc/register
  if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    echo "build.sh: 32-bit programs still do not run after registering $interpreter" >&2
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
