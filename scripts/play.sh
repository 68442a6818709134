#!/usr/bin/env bash
# Sets up, builds the release build and starts the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/scripts/setup.sh" release
cd "$root/build/release"
exec ./kestrova "$@"
