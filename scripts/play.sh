#!/usr/bin/env bash
# Sets up, builds the release build and its content, and starts Kestrova
# (until the game exists, the display demo).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/scripts/setup.sh" release
cd "$root/build/release"
exec ./display_demo "$@"
