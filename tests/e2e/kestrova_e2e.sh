#!/usr/bin/env bash
# Runs the program (the placeholder) from a folder of its own on a virtual X
# server: the loading bar at two fills, the sprites, a click that plays a
# sound and bursts sparks, the dialog with typed text and a check box, a
# message box over it beside the glow, a fade to the second scene on Space,
# Esc to quit with the save and the display choice written. A second run, without either, is closed with
# Alt+F4 while it loads and writes neither.
#   tests/e2e/kestrova_e2e.sh <kestrova> [screenshot folder]
# The data folder is the one beside the program. With a screenshot folder,
# the pictures it checked are kept there (bar1, bar2, sprites, dialog, box, fade, second).
set -euo pipefail

program=$(realpath "$1")
shots=${2:+$(realpath -m "$2")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
supp="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
mkdir -p "$work/run" "$work/shots"
cp "$program" "$work/run/kestrova"
cp -r "$(dirname "$program")/data" "$work/run/data"
export work
export LSAN_OPTIONS="suppressions=$supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
status=0
run_on_xvfb 110 '
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
  export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="$work/registry" KESTROVA_MESSAGEBOX=stderr
  export XDG_RUNTIME_DIR="$work"
  run="$work/run"
  shots="$work/shots"
  cd "$work"

  shoot() {
    import -window "$window" "$shots/$1.png" 2>/dev/null
  }

  # The colour of one pixel of a shot as "r g b".
  pixel() {
    convert "$shots/$1.png" -crop "1x1+$2+$3" +repage -depth 8 txt:- |
      sed -n "2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p"
  }

  # shoot_when <shot> <x> <y> <r g b>: shoots until the pixel shows the
  # colour (fades run slower in a sanitizer build); false after 10 s.
  shoot_when() {
    local end=$((SECONDS + 10))
    while [ "$SECONDS" -lt "$end" ]; do
      shoot "$1"
      if near "$(pixel "$1" "$2" "$3")" "$4"; then return 0; fi
      sleep 0.1
    done
    return 1
  }

  # count_pixels <shot> <geometry> <min red> <min green> <max blue>: how
  # many pixels of the part are that colour.
  count_pixels() {
    convert "$shots/$1.png" -crop "$2" +repage -depth 8 txt:- |
      awk -F"[(,)]" -v r="$3" -v g="$4" -v b="$5" "NR > 1 && \$3 > r && \$4 > g && \$5 < b { n++ } END { print n + 0 }"
  }

  # How many pixels of the bar row (x 310-489, y 300) show the full bar.
  bar_fill() {
    count_pixels "$1" 180x1+310+300 200 100 100
  }

  # A click held long enough for a frame to see it.
  click_at() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
  }

  near() {
    local got=($1) want=($2)
    for i in 0 1 2; do
      local d=$((got[i] - want[i]))
      if [ "${d#-}" -gt 12 ]; then return 1; fi
    done
  }

  # A key held long enough for a frame to see it.
  press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
  }

  # Slow loading and fades, so shots catch them on a loaded machine too.
  "$run/kestrova" slowload=600 fadein=3000 >"$work/out.txt" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=$(find_window "^Kestrova$")
  xdotool windowfocus --sync "$window" || true

  # The bar grows while loading runs.
  first=0
  for i in $(seq 100); do
    if grep -q "^loaded" "$work/out.txt"; then break; fi
    shoot bar
    fill=$(bar_fill bar)
    if [ "$fill" -gt 0 ] && [ "$first" -eq 0 ]; then
      first=$fill
      mv "$shots/bar.png" "$shots/bar1.png"
    elif [ "$first" -gt 0 ] && [ "$fill" -gt "$first" ]; then
      mv "$shots/bar.png" "$shots/bar2.png"
      break
    fi
  done
  if [ ! -f "$shots/bar2.png" ]; then
    echo "e2e: no two fills of the loading bar (first $first)" >&2
    exit 1
  fi

  # The first scene: its background and the plain ring sprite, after both
  # fonts found a glyph for each of their characters.
  wait_for "^scene 0" "$work/out.txt"
  grep -q "^fonts: 94 94$" "$work/out.txt" || { echo "e2e: the fonts did not load whole" >&2; exit 1; }
  # The bright green of the ring is the last to come near its colour.
  shoot_when sprites 112 90 "32 176 64" || { echo "e2e: no ring: $(pixel sprites 112 90)" >&2; exit 1; }
  near "$(pixel sprites 10 10)" "24 40 72" || { echo "e2e: no first scene: $(pixel sprites 10 10)" >&2; exit 1; }

  click_at 400 300
  wait_for "^click 1$" "$work/out.txt"
  wait_for "^burst [1-9]" "$work/out.txt"

  # The interface: the "Dialog" button opens the dialog, typed keys go to
  # its name field, the check box turns the interface sounds
  # off and "Message box" opens a box over it; Enter closes the box,
  # "Close" the dialog.
  click_at 95 564
  wait_for "^dialog 1$" "$work/out.txt"
  sleep 0.4
  # A frame takes one typed key: each waits for the last to show, as a
  # sanitizer build may draw fewer frames than the keys come.
  # Shift is held until the frame has seen it.
  xdotool keydown Shift_L
  xdotool key k
  wait_for "^typed K$" "$work/out.txt"
  xdotool keyup Shift_L
  text="Kestrova 7"
  for i in $(seq 2 ${#text}); do
    xdotool type --delay 100 "${text:i-1:1}"
    wait_for "^typed ${text:0:i}$" "$work/out.txt"
  done
  click_at 222 282
  wait_for "^sounds 0$" "$work/out.txt"
  shoot dialog
  typed=$(count_pixels dialog 236x24+322+220 200 200 256)
  if [ "$typed" -lt 100 ]; then
    echo "e2e: no typed text in the name field ($typed pixels)" >&2
    exit 1
  fi
  click_at 295 398
  wait_for "^box 1$" "$work/out.txt"
  shoot_when box 152 300 "192 208 240" || { echo "e2e: no box frame: $(pixel box 152 300)" >&2; exit 1; }
  near "$(pixel box 340 345)" "54 104 166" || { echo "e2e: no OK button: $(pixel box 340 345)" >&2; exit 1; }
  glow=$(count_pixels box 100x160+670+250 180 60 140)
  if [ "$glow" -lt 200 ]; then
    echo "e2e: no glow beside the box ($glow pixels)" >&2
    exit 1
  fi
  xdotool key Return
  wait_for "^box 0$" "$work/out.txt"
  sleep 0.3
  click_at 505 398
  wait_for "^dialog 0$" "$work/out.txt"
  sleep 0.4

  # Space fades out and into the second scene: catch a frame in between.
  press space
  for _ in $(seq 60); do
    shoot fade
    colour=$(pixel fade 10 10)
    if ! near "$colour" "24 40 72" && ! near "$colour" "24 72 40"; then break; fi
  done
  if near "$colour" "24 40 72" || near "$colour" "24 72 40"; then
    echo "e2e: no fade seen" >&2
    exit 1
  fi
  wait_for "^scene 1" "$work/out.txt"
  shoot_when second 10 10 "24 72 40" || { echo "e2e: no second scene: $(pixel second 10 10)" >&2; exit 1; }

  press Escape
  wait_for "^quit 1" "$work/out.txt"
  wait "$pid"

  # Closed while loading: nothing of the game is written.
  mv "$run/save.dat" "$work/save.dat"
  mv "$work/registry" "$work/registry.first"
  "$run/kestrova" slowload=300 >"$work/early.txt" 2>&1 &
  pid=$!
  window=$(find_window "^Kestrova$")
  xdotool windowfocus --sync "$window" || true
  sleep 0.3
  xdotool key alt+F4
  wait "$pid"
  if grep -q "^scene" "$work/early.txt"; then
    echo "e2e: the game started before Alt+F4" >&2
    exit 1
  fi
  trap - EXIT
' || status=1

if [ -n "$shots" ]; then
  mkdir -p "$shots"
  cp "$work/shots/"*.png "$shots/" 2>/dev/null || true
fi
if [ "$(stat -c %s "$work/save.dat" 2>/dev/null || echo 0)" -ne 4332 ]; then
  echo "e2e: the save is not 4332 bytes" >&2
  status=1
fi
if ! grep -rq 'value "config" binary 200300005802000000000000' "$work/registry.first"; then
  echo "e2e: no config value after Esc" >&2
  status=1
fi
if [ -e "$work/run/save.dat" ]; then
  echo "e2e: a save was written after a close during loading" >&2
  status=1
fi
if grep -rq '"config"' "$work/registry" 2>/dev/null; then
  echo "e2e: config was written after a close during loading" >&2
  status=1
fi
if ! grep -rq 'value "InProgress" dword 0' "$work/registry"; then
  echo "e2e: the close during loading was not a clean end" >&2
  status=1
fi
if [ "$status" -ne 0 ]; then
  cat "$work/out.txt" "$work/early.txt" >&2 2>/dev/null || true
fi
exit "$status"
