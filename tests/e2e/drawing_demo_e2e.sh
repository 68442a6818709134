#!/usr/bin/env bash
# Runs the drawing demo on a virtual X server, takes its window's picture and
# checks the image font's lines: the small cyan one, the scaled yellow one
# and the black shadow drawn under the scaled one.
#   tests/e2e/drawing_demo_e2e.sh <drawing_demo> [screenshot.png]
set -euo pipefail

demo=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot=$(realpath -m "${2:-$work/shot.png}")
supp="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
export demo shot work
export LSAN_OPTIONS="suppressions=$supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
run_on_xvfb 55 '
  unset SDL_VIDEODRIVER
  export KESTROVA_PRESENTER=sdl KESTROVA_MESSAGEBOX=stderr XDG_RUNTIME_DIR="$work"
  "$demo" --seconds 30 >"$work/out.txt" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=$(find_window "Kestrova drawing demo")
  # Let a few frames reach the window.
  sleep 2
  import -window "$window" "$shot"
'

# count <x> <y> <width> <height> <awk condition on r, g, b>: the pixels of
# the window's area that meet the condition.
count() {
  convert "$shot" -crop "$3x$4+$1+$2" +repage txt:- |
    awk -F"[(),: ]+" "NR > 1 { r = \$3; g = \$4; b = \$5; if ($5) n++ } END { print n + 0 }"
}

status=0
check() {
  local what=$1 found=$2 least=$3
  if [ "$found" -lt "$least" ]; then
    echo "e2e: $what: $found pixels, at least $least expected" >&2
    status=1
  fi
}
check "the 7-point line" "$(count 8 556 300 12 "r < 170 && g > 170 && b > 200")" 200
check "the 14-point line" "$(count 8 568 300 20 "r > 200 && g > 140 && b < 120")" 100
check "its shadow" "$(count 8 568 300 20 "r < 20 && g < 20 && b < 24")" 50
exit $status
