#!/usr/bin/env bash
# Takes the drawing demo's window on a virtual X server with 3D off and with
# 3D asked for (--3d, a fresh settings store, so the 3D test runs afresh), at
# 32 bits (888) and at 16 bits (565), the mouse parked outside the window,
# and compares each pair with imgdiff: at most 1% of the pixels more than 8
# apart in a channel (16 at 16 bits) and no 4x4 block wholly beyond.
#   scripts/screenshot_drawing_demo.sh out.png [build folder]
# writes out-888.png (3D off), out-888-3d.png, out-888-diff.png (the
# difference, amplified: see tools/imgdiff/PictureCompare.h) and out-888.txt,
# out-888-3d.txt (what the demo printed: the 3D verdict and state), and the
# same for 565. With KESTROVA_DISPLAY_BPP set (32, 16 or 15) only that depth
# is taken, as out.png, out-3d.png, out-diff.png.
# The build folder defaults to build/release (scripts/setup.sh makes it).
# Exit status: 0 when every pair passes, 1 when one differs or a run failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ $# -lt 1 ]; then
  echo "usage: $0 out.png [build folder]" >&2
  exit 2
fi
out=$(realpath -m "$1")
build=$(realpath -m "${2:-$root/build/release}")
demo="$build/drawing_demo"
imgdiff="$build/imgdiff"
for program in "$demo" "$imgdiff"; do
  if [ ! -x "$program" ]; then
    echo "screenshot: $program is missing; build first (scripts/setup.sh)" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
supp="$root/tests/e2e/lsan.supp"
export demo work
export LSAN_OPTIONS="suppressions=$supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
source "$root/tests/e2e/e2e_lib.sh"

# shoot <depth> <stem> [--3d]: one run of the demo at a depth, its window
# into <stem>.png and what it printed into <stem>.txt. Each run has a store
# of its own, new.
shoot() {
  local depth=$1 stem=$2
  shift 2
  mkdir -p "$(dirname "$stem")" "$work/$depth$*"
  KESTROVA_DISPLAY_BPP=$depth shot="$stem.png" printed="$stem.txt" registry="$work/$depth$*/registry" \
    run_on_xvfb 60 '
      # Xvfb starts with the pointer in the middle of the screen, where the
      # window goes: parked at the corner first, it never shows in the shot.
      xdotool mousemove 0 0
      start_shell_demo "$printed" --seconds 30 '"$*"'
      window=$(find_window "Kestrova drawing demo")
      # Let a few frames reach the window.
      sleep 2
      import -window "$window" "$shot"
      # Esc ends the demo; the 30 s end only when it does not get there.
      xdotool windowfocus --sync "$window" key Escape || true
      wait "$pid"
    '
  echo "screenshot: $stem.png"
}

status=0
# pair <depth> <stem> <threshold option>: both shots and their comparison.
pair() {
  local depth=$1 stem=$2
  shoot "$depth" "$stem"
  shoot "$depth" "$stem-3d" --3d
  sed 's/^/  /' "$stem-3d.txt" | grep "3D" || true
  if ! "$imgdiff" $3 --diff "$stem-diff.png" "$stem.png" "$stem-3d.png"; then
    status=1
  fi
}

if [ -n "${KESTROVA_DISPLAY_BPP:-}" ]; then
  threshold=
  [ "$KESTROVA_DISPLAY_BPP" = 32 ] || threshold=--16bit
  pair "$KESTROVA_DISPLAY_BPP" "${out%.png}" "$threshold"
else
  stem=${out%.png}
  pair 32 "$stem-888" ""
  pair 16 "$stem-565" --16bit
fi
exit $status
