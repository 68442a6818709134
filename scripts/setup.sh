#!/usr/bin/env bash
# Installs the Debian packages Kestrova needs (only those missing), then
# configures and builds.  Usage: scripts/setup.sh [release|test|tsan]
#   release  optimised build in build/release (default)
#   test     AddressSanitizer + UndefinedBehaviorSanitizer build in build/test
#   tsan     ThreadSanitizer build in build/tsan
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  g++ cmake ninja-build pkg-config ccache python3
  libgtest-dev libgmock-dev
  libsdl2-dev
  libpixman-1-dev
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  xvfb xauth xdotool imagemagick
)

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
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mode=${1:-release}
case "$mode" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=Release -DKESTROVA_SANITIZE=OFF) ;;
  test) dir="$root/build/test"; flags=(-DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON) ;;
  tsan) dir="$root/build/tsan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=thread) ;;
  *) echo "usage: $0 [release|test|tsan]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
