#!/usr/bin/env bash
# Starts the display demo on a virtual X server, moves the mouse over it so the
# software cursor shows, and takes a screenshot of the whole screen.
#   scripts/screenshot_display_demo.sh [out.png] [build folder]
# The build folder defaults to build/release (scripts/setup.sh makes it).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

out=$(realpath -m "${1:-$root/display_demo.png}")
build=$(realpath -m "${2:-$root/build/release}")
demo="$build/display_demo"
if [ ! -x "$demo" ]; then
  echo "screenshot: $demo is missing; build first (scripts/setup.sh)" >&2
  exit 1
fi

export out demo
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  unset SDL_VIDEODRIVER
  export KESTROVA_PRESENTER=sdl
  "$demo" --seconds 20 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=$(timeout 15 xdotool search --sync --onlyvisible --name "Kestrova display demo" | head -n 1)
  sleep 1
  xdotool mousemove --window "$window" 200 250
  sleep 1
  import -window root "$out"
  kill "$pid"
  wait "$pid" || true
'
echo "screenshot: $out"
