#!/usr/bin/env bash
# Runs the program (the placeholder) from a folder of its own on a virtual X
# server, on the game's pack: the loading bar at two fills, the main menu, a
# click that plays a sound and bursts a firework, the new-profile dialog with
# a name typed key by key, the options dialog with its sound box turned off
# and a message box over it closed with Return, a fade to the play screen on
# Space and back, the quit button with the save and the display choice
# written. A second run is closed with Alt+F4 while it loads and writes
# neither.
#   tests/e2e/kestrova_e2e.sh <kestrova> [screenshot folder]
# The pack is the one beside the program. The pictures change while they are
# drawn, so every pixel check compares two shots of the program with each
# other, never with a colour of the art. With a screenshot folder, the shots
# it checked are kept there (bar1, bar2, menu, beforeprofile, profile,
# typed, options, box, fade, second).
set -euo pipefail

program=$(realpath "$1")
shots=${2:+$(realpath -m "$2")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
supp="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
mkdir -p "$work/run" "$work/shots"
cp "$program" "$work/run/kestrova"
cp "$(dirname "$program")/krv.pak" "$work/run/krv.pak"
# The loading picture the program has compiled in, to see whether its full
# and its empty bar can be told apart.
loading="$(dirname "$program")/embed/loading.tga"
export work loading
export LSAN_OPTIONS="suppressions=$supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
status=0
run_on_xvfb 300 '
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
  export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="$work/registry" KESTROVA_MESSAGEBOX=stderr
  export XDG_RUNTIME_DIR="$work"
  run="$work/run"
  shots="$work/shots"
  out="$work/out.txt"
  cd "$work"

  fail() {
    echo "e2e: $*" >&2
    exit 1
  }

  shoot() {
    import -window "$window" "$shots/$1.png" 2>/dev/null
  }

  # differ <shot> <shot> [geometry]: how many pixels of the part (the whole
  # window without one) differ between the two shots.
  differ() {
    local part=${3:-800x600+0+0}
    convert "$shots/$1.png" -crop "$part" +repage "$work/a.png"
    convert "$shots/$2.png" -crop "$part" +repage "$work/b.png"
    compare -metric AE -fuzz 2% "$work/a.png" "$work/b.png" null: 2>&1 | awk "{ printf \"%d\", \$1 }" || true
  }

  # The mean brightness of a shot, 0-1000.
  brightness() {
    convert "$shots/$1.png" -colorspace Gray -format "%[fx:int(mean * 1000)]" info:
  }

  # shoot_still <shot> <geometry>: shoots until the part stops changing
  # (fades run slower in a sanitizer build); false after 10 s.
  shoot_still() {
    local end=$((SECONDS + 10))
    shoot "$1"
    while [ "$SECONDS" -lt "$end" ]; do
      sleep 0.2
      mv "$shots/$1.png" "$shots/$1.last.png"
      shoot "$1"
      if [ "$(differ "$1" "$1.last" "$2")" -lt 20 ]; then
        rm "$shots/$1.last.png"
        return 0
      fi
    done
    return 1
  }

  # The centre of a control as the program placed it: "x y".
  where() {
    grep "^control $1 " "$out" | tail -n 1 | cut -d " " -f 3,4
  }

  # A screen the program opened: "WxH+X+Y".
  screen_part() {
    grep "^open $1 " "$out" | tail -n 1 | awk "{ printf \"%dx%d+%d+%d\", \$5, \$6, \$3, \$4 }"
  }

  # A control of a screen: "WxH+X+Y".
  control_part() {
    grep "^control $1 " "$out" | tail -n 1 |
      awk "{ printf \"%dx%d+%d+%d\", \$5, \$6, \$3 - int(\$5 / 2), \$4 - int(\$6 / 2) }"
  }

  # wait_count <pattern> <count>: until that many lines match.
  wait_count() {
    local end=$((SECONDS + 20))
    until [ "$(grep -c "$1" "$out")" -ge "$2" ]; do
      [ "$SECONDS" -lt "$end" ] || fail "no $2 lines \"$1\""
      sleep 0.05
    done
  }

  # A click held long enough for a frame to see it.
  click_at() {
    xdotool mousemove --window "$window" $1 $2
    sleep 0.2
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
  }

  click_on() {
    local place
    place=$(where "$1")
    [ -n "$place" ] || fail "no control $1"
    click_at $place
  }

  # click_for <control> <pattern>: clicks the control and waits for its answer.
  click_for() {
    click_on "$1"
    wait_for "$2" "$out"
  }

  # A key held long enough for a frame to see it.
  press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
  }

  # The bar row: x 310-489 at y 300 of the screen, rows 25 (empty) and 75
  # (full) of the loading picture.
  bar_row=180x1+310+300
  bars_differ=1
  if [ -f "$loading" ]; then
    convert "$loading" -crop 180x1+0+25 +repage "$work/empty.png"
    convert "$loading" -crop 180x1+0+75 +repage "$work/full.png"
    columns=$(compare -metric AE -fuzz 2% "$work/empty.png" "$work/full.png" null: 2>&1 | awk "{ printf \"%d\", \$1 }" || true)
    if [ "$columns" -lt 20 ]; then
      bars_differ=0
      echo "e2e: the loading picture has one bar for empty and full: its growth is not checked" >&2
    fi
  fi

  # The darkest of a part of a shot, 0-1000.
  darkest() {
    convert "$shots/$1.png" -crop "$2" +repage -format "%[fx:int(minima * 1000)]" info:
  }

  # The loading screen is white around its bar and its picture in the lower
  # left corner, and not both are white.
  loading_screen() {
    [ "$(darkest "$1" 10x10+0+0)" -ge 990 ] &&
      { [ "$(darkest "$1" $bar_row)" -lt 990 ] || [ "$(darkest "$1" 128x128+0+472)" -lt 990 ]; }
  }

  # Slow loading and fades, so shots catch them on a loaded machine too.
  "$run/kestrova" slowload=600 fadein=3000 >"$out" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=$(find_window "^Kestrova$")
  xdotool windowfocus --sync "$window" || true

  # The bar grows while loading runs: a later shot of its row differs from
  # the first that showed the loading screen.
  for i in $(seq 100); do
    if grep -q "^loaded" "$out"; then break; fi
    shoot bar
    if [ ! -f "$shots/bar1.png" ]; then
      if loading_screen bar; then
        mv "$shots/bar.png" "$shots/bar1.png"
        [ "$bars_differ" -eq 1 ] || break
      fi
    elif [ "$(differ bar bar1 $bar_row)" -ge 10 ]; then
      mv "$shots/bar.png" "$shots/bar2.png"
      break
    fi
  done
  [ -f "$shots/bar1.png" ] || fail "no loading screen"
  [ "$bars_differ" -eq 0 ] || [ -f "$shots/bar2.png" ] || fail "no two fills of the loading bar"

  # Everything came from the pack: both lists whole, every font with a
  # glyph for each of its characters, every particle template.
  wait_for "^scene 0" "$out"
  grep -q "^loaded: .* pack 1, steps 18 of 18$" "$out" || fail "the pack or its lists did not load whole"
  grep -q "^fonts: 94 94 94 94$" "$out" || fail "the fonts did not load whole"
  grep -q "^particle templates: 13$" "$out" || fail "the particle templates did not load"

  # The menu, still, with the mouse where the firework goes.
  wait_for "^shown 0" "$out"
  xdotool mousemove --window "$window" 130 330
  shoot_still menu 800x600+0+0 || fail "the menu does not settle"
  [ "$(differ menu bar1)" -gt 20000 ] || fail "no menu over the loading screen"

  click_at 130 330
  wait_for "^click 1$" "$out"
  wait_for "^burst [1-9]" "$out"

  # "chus" opens the new-profile dialog: it shows where the program says it is.
  xdotool mousemove --window "$window" $(where chus)
  sleep 0.3
  shoot beforeprofile
  click_for chus "^open profile"
  dialog=$(screen_part profile)
  shoot_still profile "$dialog" || fail "the dialog does not settle"
  inside=$(differ profile beforeprofile "$dialog")
  outside=$(($(differ profile beforeprofile) - inside))
  if [ "$inside" -lt 500 ] || [ "$outside" -gt $((inside / 4)) ]; then
    fail "no dialog at $dialog ($inside pixels inside, $outside outside)"
  fi

  # A frame takes one typed key: each waits for the last to show, as a
  # sanitizer build may draw fewer frames than the keys come. Shift is held
  # until the frame has seen it.
  xdotool keydown Shift_L
  xdotool key k
  wait_for "^typed K$" "$out"
  xdotool keyup Shift_L
  text="Kestrova 7"
  for i in $(seq 2 ${#text}); do
    xdotool type --delay 100 "${text:i-1:1}"
    wait_for "^typed ${text:0:i}$" "$out"
  done
  sleep 0.3
  shoot typed
  field=$(control_part name)
  typed=$(differ typed profile "$field")
  [ "$typed" -gt 150 ] || fail "no typed text in the name field at $field ($typed pixels)"
  click_for createprofileok "^profile 0$"
  sleep 0.5

  # The options: the sound box turns the interface sounds off, the update
  # check opens a box over the dialog and Return closes it.
  click_for options "^open options"
  sleep 0.5
  click_for sfx "^sounds 0$"
  xdotool mousemove --window "$window" $(where optionscheck)
  shoot_still options "$(screen_part options)" || fail "the options do not settle"
  click_for optionscheck "^open box"
  box=$(screen_part box)
  shoot_still box "$box" || fail "the box does not settle"
  inside=$(differ box options "$box")
  [ "$inside" -gt 300 ] || fail "no message box at $box ($inside pixels)"
  press Return
  wait_for "^box 0$" "$out"
  sleep 0.4
  click_for okoptions "^options 0$"
  sleep 0.5

  # Space fades out and into the play screen: a frame in between is darker
  # than both.
  press space
  for _ in $(seq 60); do
    shoot fade
    if [ "$(brightness fade)" -lt $(($(brightness menu) * 7 / 10)) ]; then break; fi
  done
  wait_for "^scene 1" "$out"
  wait_for "^shown 1" "$out"
  shoot second
  [ "$(differ second menu)" -gt 20000 ] || fail "no second scene"
  [ "$(brightness fade)" -lt $(($(brightness second) * 7 / 10)) ] || fail "no fade seen"

  # Back to the menu, and out through its quit button.
  press space
  wait_count "^scene 0" 2
  wait_count "^shown 0" 2
  click_for quit "^quit 0"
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
    fail "the game started before Alt+F4"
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
  echo "e2e: no config value after quitting" >&2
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
