#!/usr/bin/env bash
# Installs the Debian packages Kestrova needs (only those missing), then
# configures and builds.  Usage: scripts/setup.sh [release|test|tsan]
#   release  optimised build of the programs in build/release (default); no tests
#   test     AddressSanitizer + UndefinedBehaviorSanitizer build in build/test
#   tsan     ThreadSanitizer build in build/tsan
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  g++ cmake ninja-build pkg-config ccache python3
  libgtest-dev libgmock-dev
  libsdl2-dev
  libvorbisidec-dev libvorbis-dev libogg-dev
  libpixman-1-dev
  libpng-dev libjpeg-dev
  # The headers; it brings libcurl4, whose libcurl.so.4 the programs open on
  # their first network request.
  libcurl4-openssl-dev
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core fonts-noto-color-emoji
  xvfb xauth xdotool imagemagick
  clang libclang-rt-dev llvm
)

# Another apt (an unattended upgrade, a second terminal) may hold its locks
# for minutes: wait up to five rather than fail. DPkg::Lock::Timeout makes
# apt wait for dpkg's lock; the package lists and the download cache have
# locks of their own that apt gives up on at once, so those are retried.
apt_get() {
  local deadline=$((SECONDS + 300)) log
  log=$(mktemp)
  until "${sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@" 2>"$log"; do
    cat "$log" >&2
    if ! grep -q 'Could not get lock' "$log" || ((SECONDS >= deadline)); then
      rm -f "$log"
      return 1
    fi
    echo "setup: another apt holds its lock; trying again in 5 s" >&2
    sleep 5
  done
  cat "$log" >&2
  rm -f "$log"
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "setup: missing packages (${missing[*]}) and no sudo to install them" >&2
    exit 1
  fi
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

mode=${1:-release}
case "$mode" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=Release -DKESTROVA_SANITIZE=OFF -DKESTROVA_TESTS=OFF) ;;
  test) dir="$root/build/test"; flags=(-DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON) ;;
  tsan) dir="$root/build/tsan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=thread) ;;
  *) echo "usage: $0 [release|test|tsan]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
