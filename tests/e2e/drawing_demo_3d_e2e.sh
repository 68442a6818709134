#!/usr/bin/env bash
# The drawing demo with 3D off and on at 32 and 16 bits, through
# scripts/screenshot_drawing_demo.sh: each pair passes imgdiff, the shots
# show the scene, and every 3D run reports its verdict and state. With the
# real 3D test in the tree (see tree_has_3d) the verdict must be a pass,
# made afresh on a fresh store, with 3D drawing on; a second run on the same
# store takes the stored verdict. Before it, what can be checked is, and the
# test says it was skipped.
#   tests/e2e/drawing_demo_3d_e2e.sh <build folder> [screenshot folder]
set -euo pipefail

build=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=$(realpath -m "${2:-$work/shots}")
source "$here/e2e_lib.sh"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

status=0
bash "$here/../../scripts/screenshot_drawing_demo.sh" "$shots/drawing.png" "$build" || status=1

# A scene of many colours, not a blank or single-colour window.
for shot in "$shots"/drawing-888.png "$shots"/drawing-565.png; do
  colours=$(convert "$shot" -format %k info: 2>/dev/null || echo 0)
  if [ "$colours" -lt 500 ]; then
    echo "e2e: $shot has $colours colours: the scene is not there" >&2
    status=1
  fi
done

# verdict <printed> <line>: the run printed that line.
verdict() {
  if ! grep -qxF "$2" "$1"; then
    echo "e2e: $1 lacks \"$2\":" >&2
    cat "$1" >&2
    status=1
  fi
}

for printed in "$shots"/drawing-888-3d.txt "$shots"/drawing-565-3d.txt; do
  grep -q "^3D test: " "$printed" || { echo "e2e: no 3D verdict in $printed" >&2; status=1; }
  grep -q "^3D drawing: " "$printed" || { echo "e2e: no 3D state in $printed" >&2; status=1; }
done
if ! tree_has_3d; then
  echo "e2e: the 3D test is still the stand-in: both shots of each pair were drawn in 2D" >&2
  [ "$status" -ne 0 ] || exit $E2E_SKIPPED
  exit "$status"
fi

for printed in "$shots"/drawing-888-3d.txt "$shots"/drawing-565-3d.txt; do
  verdict "$printed" "3D test: passed"
  verdict "$printed" "3D test first run: yes"
  verdict "$printed" "3D drawing: on"
done

# Twice on one store: the second run takes the stored verdict.
export demo="$build/drawing_demo" work
run_on_xvfb 60 '
  for run in first second; do
    start_shell_demo "$work/$run.txt" --seconds 3 --3d
    wait "$pid"
  done
' || status=1
verdict "$work/first.txt" "3D test first run: yes"
verdict "$work/second.txt" "3D test first run: no"
verdict "$work/second.txt" "3D test: passed"
verdict "$work/second.txt" "3D drawing: on"
exit "$status"
