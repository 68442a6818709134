#!/usr/bin/env bash
# Starts the drawing demo on a virtual X server and takes a screenshot of the
# whole screen, once with a 32-bit (888) display and once with a 16-bit (565)
# one.
#   scripts/screenshot_drawing_demo.sh out.png [build folder]
# writes out-888.png and out-565.png. With KESTROVA_DISPLAY_BPP set (32, 16
# or 15) only that depth is taken, into out.png itself.
# The build folder defaults to build/release (scripts/setup.sh makes it).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ $# -lt 1 ]; then
  echo "usage: $0 out.png [build folder]" >&2
  exit 2
fi
out=$(realpath -m "$1")
build=$(realpath -m "${2:-$root/build/release}")
demo="$build/drawing_demo"
if [ ! -x "$demo" ]; then
  echo "screenshot: $demo is missing; build first (scripts/setup.sh)" >&2
  exit 1
fi

# One run of the demo at a depth, its screenshot into a file.
shoot() {
  local depth=$1 file=$2
  mkdir -p "$(dirname "$file")"
  KESTROVA_DISPLAY_BPP=$depth out="$file" demo="$demo" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
      set -euo pipefail
      unset SDL_VIDEODRIVER
      export KESTROVA_PRESENTER=sdl
      "$demo" --seconds 30 &
      pid=$!
      trap "kill $pid 2>/dev/null || true" EXIT
      timeout 20 xdotool search --sync --onlyvisible --name "Kestrova drawing demo" >/dev/null
      # Let a few frames reach the window.
      sleep 2
      import -window root "$out"
      kill "$pid"
      wait "$pid" || true
    '
  echo "screenshot: $file"
}

if [ -n "${KESTROVA_DISPLAY_BPP:-}" ]; then
  shoot "$KESTROVA_DISPLAY_BPP" "$out"
else
  stem=${out%.*}
  ext=${out##*.}
  [ "$ext" = "$out" ] && ext=png
  shoot 32 "$stem-888.$ext"
  shoot 16 "$stem-565.$ext"
fi
