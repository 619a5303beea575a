#!/usr/bin/env bash
# Builds the project on Debian 12: installs the missing tools (as root), builds
# the native tree build/native and the 32-bit Windows tree build/i686, and
# copies the deliverables into dist/.
#   ./build.sh            tools, both trees, dist/
#   ./build.sh --deps     only the tools
#   ./build.sh --no-deps  both trees and dist/, without looking at the tools
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
root=$PWD
jobs=$(nproc)

packages=(
  g++ make cmake googletest libgtest-dev python3
  g++-mingw-w64-i686-posix
  wine wine64 wine32:i386 wine32-preloader:i386 qemu-user-static xvfb xauth
)

# Deliverables of the i686 tree, relative to it; each lands in dist/.
deliverables=(
  dist/ml_quillo.dll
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

# The kernel runs no 32-bit x86 code here: Wine's 32-bit loader runs under
# qemu, registered with binfmt_misc ("F": the interpreter is opened now, so it
# also works inside containers).
register_qemu() {
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 && return 0
  need_root "32-bit programs do not run and qemu-i386 must be registered"
  local misc=/proc/sys/fs/binfmt_misc
  [ -e $misc/register ] || mount -t binfmt_misc binfmt_misc $misc
  # An entry that exists but does not work (no "F", or disabled) is replaced.
  [ -e $misc/qemu-i386 ] && echo -1 >$misc/qemu-i386
  printf '%s\n' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    >$misc/register
  if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    echo "build.sh: 32-bit programs still do not run after registering qemu-i386" >&2
    exit 1
  fi
}

build_trees() {
  cmake -S "$root" -B "$root/build/native"
  cmake --build "$root/build/native" -j"$jobs"
  # SITE_HOST in the environment names the lyrics site the shipped plugin uses.
  cmake -S "$root" -B "$root/build/i686" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" \
    ${SITE_HOST:+-DSITE_HOST="$SITE_HOST"}
  cmake --build "$root/build/i686" -j"$jobs"
}

# Deliverables are loaded by players that ship no mingw runtime.
collect_deliverables() {
  mkdir -p "$root/dist"
  local file imports runtime
  for file in "${deliverables[@]}"; do
    file=$root/build/i686/$file
    if [ ! -f "$file" ]; then
      echo "build.sh: deliverable $file was not built" >&2
      exit 1
    fi
    imports=$(i686-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ { print $3 }')
    runtime=$(grep -iE '^(libgcc_s|libstdc\+\+|libwinpthread)' <<<"$imports" || true)
    if [ -n "$runtime" ]; then
      echo "build.sh: $file imports the mingw runtime: $runtime" >&2
      exit 1
    fi
    cp "$file" "$root/dist/"
    echo "build.sh: dist/$(basename "$file")"
  done
}

case ${1:-} in
  --deps)
    install_packages
    register_qemu
    ;;
  --no-deps)
    build_trees
    collect_deliverables
    ;;
  "")
    install_packages
    register_qemu
    build_trees
    collect_deliverables
    ;;
  *)
    echo "usage: $0 [--deps|--no-deps]" >&2
    exit 2
    ;;
esac
