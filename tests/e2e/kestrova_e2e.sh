#!/usr/bin/env bash
# Plays the game from a folder of its own on a virtual X server, driven by
# its event trace (KESTROVA_TRACE) with real clicks and typing, against a
# loopback hi-score server, with seed=7:
#   1. the loading bar at two fills; a new profile "Kim Lee" typed key by
#      key; a quick game played with two hint moves or more to its time-out;
#      the score sent online, the server's list shown; then killed.
#   2. the save kept the profile, the local and the online entries.
#   3. a second start: no profile dialog, the first board dealt again, the
#      hi-score dialog closed, the time-out box, the menu, quit: exit 0.
#   4. a third start closed with Alt+F4 while it loads writes nothing.
#   5. "config" says the game drew in 3D once the tree's 3D test is real
#      (tree_has_3d), and in 2D before.
# The pack is the one beside the program, rebuilt with the server's address
# and a 20 s quick game (level 10-10).
#   tests/e2e/kestrova_e2e.sh <kestrova> <score_server> <krvpak> <savedump> [screenshot folder]
# With a screenshot folder the shots are kept there (bar1, bar2, profile,
# ursa, play, hiscores, online, menu, timeout).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/game_e2e_lib.sh"
game_setup "$@"

# The loading screen is white around its bar and its picture in the lower
# left corner, and not both are white.
loading_screen() {
  [ "$(darkest "$1" 10x10+0+0)" -ge 990 ] &&
    { [ "$(darkest "$1" "$bar_row")" -lt 990 ] || [ "$(darkest "$1" 128x128+0+472)" -lt 990 ]; }
}

# The bar row: x 310-489 at y 300 of the screen, rows 25 (empty) and 75
# (full) of the loading picture.
bar_row=180x1+310+300

# The bar grows while loading runs: a later shot of its row differs from
# the first that showed the loading screen.
watch_loading() {
  local bars_differ=1 columns
  if [ -f "$loading" ]; then
    convert "$loading" -crop 180x1+0+25 +repage "$work/empty.png"
    convert "$loading" -crop 180x1+0+75 +repage "$work/full.png"
    columns=$(compare -metric AE -fuzz 2% "$work/empty.png" "$work/full.png" null: 2>&1 | awk '{ printf "%d", $1 }' || true)
    if [ "$columns" -lt 20 ]; then
      bars_differ=0
      echo "e2e: the loading picture has one bar for empty and full: its growth is not checked" >&2
    fi
  fi
  for _ in $(seq 100); do
    if grep -q "^loaded" "$trace"; then break; fi
    shoot bar
    if [ ! -f "$work/shots/bar1.png" ]; then
      if loading_screen bar; then
        mv "$work/shots/bar.png" "$work/shots/bar1.png"
        [ "$bars_differ" -eq 1 ] || break
      fi
    elif [ "$(differ bar bar1 $bar_row)" -ge 10 ]; then
      mv "$work/shots/bar.png" "$work/shots/bar2.png"
      break
    fi
  done
  [ -f "$work/shots/bar1.png" ] || fail "no loading screen"
  [ "$bars_differ" -eq 0 ] || [ -f "$work/shots/bar2.png" ] || fail "no two fills of the loading bar"
}

# The first run: a new profile, a quick game, the score sent online.
first_run() {
  start "$work/trace1.txt" slowload=600
  watch_loading
  wait_for "^loaded " "$trace" 60
  grep -q "^loaded pack 1 levels 1 steps 18 of 18 fonts 4 templates 13$" "$trace" ||
    fail "the pack, its lists, fonts or particle templates did not load whole"

  create_profile "Kim Lee"

  quick_game
  wait_for "^itf data.itf.game.itf " "$trace"
  hint_moves 2

  wait_for "^quick timeout " "$trace" 90
  # The hint moves scored; the score takes the local table's first slot.
  grep -q "^quick timeout score [1-9][0-9]* slot 0$" "$trace" || fail "no score, or not in the local table's first slot"
  wait_for "^screen data.itf.hiscores.dlg " "$trace"
  shoot_still hiscores 700x400+50+100 || fail "the hi-score dialog does not settle"
  click "^screen data.itf.hiscores.dlg " hssubmit
  wait_for "^box TCTI " "$trace"
  local saves
  saves=$(count "^save ok")
  click "^box TCTI " ok
  wait_for "^net reply [0-9]* +" "$trace"
  wait_count "^save ok" $((saves + 1))
  # The box that says the score was sent stands in for the dialog.
  wait_for "^box [^ ]* CSSU " "$trace"
  sleep 1
  shoot online
  kill -KILL "$pid"
  wait "$pid" || true
}

# The second run: the profile is kept, the same seed deals the same board.
second_run() {
  start_known "$work/trace2.txt" "Kim Lee"
  xdotool mousemove --window "$window" 400 560
  shoot_still menu || fail "the menu does not settle"

  quick_game
  [ "$(grep "^board " "$work/trace1.txt" | head -n 1)" = "$(grep "^board " "$trace" | head -n 1)" ] ||
    fail "seed=7 dealt another first board"
  wait_for "^quick timeout " "$trace" 90
  wait_for "^screen data.itf.hiscores.dlg " "$trace"
  sleep 1
  click "^screen data.itf.hiscores.dlg " hsclose
  wait_for "^box GAOV " "$trace"
  shoot_still timeout 540x460+260+0 || fail "the time-out box does not settle"
  click "^box GAOV " 3
  wait_count "^itf data.itf.mainmenu.itf " 2
  sleep 1
  quit_by_button "^itf data.itf.mainmenu.itf "
}

# Closed while loading: nothing of the game is written.
early_close() {
  mv "$work/run/save.dat" "$work/save.dat"
  mv "$work/registry" "$work/registry.first"
  start "$work/trace3.txt" slowload=300
  sleep 0.3
  xdotool key alt+F4
  wait "$pid"
  ! grep -q "^mode " "$trace" || fail "the game started before Alt+F4"
}

# The X server's script is run by another shell: it gets the functions as text.
declare -f loading_screen watch_loading first_run second_run early_close >"$work/scenario.sh"
echo "bar_row=$bar_row" >>"$work/scenario.sh"

status=0
game_run_on_xvfb 240 "against_server first_run second_run early_close" || status=1
keep_shots

# One GET with the fields in order.
query='^GET /score\?name=Kim%20Lee&score=[0-9]+&crc=[0-9A-Z]{16}&minofplay=[0-9]+&strversion=[^&]+&intversion=[0-9]+&platform=win HTTP/1\.[01]$'
requests=$(grep -c . "$work/requests.log" 2>/dev/null || true)
if [ "${requests:-0}" -ne 1 ] || ! grep -Eq "$query" "$work/requests.log"; then
  echo "e2e: the server did not get the one query:" >&2
  cat "$work/requests.log" >&2 2>/dev/null || true
  status=1
fi
score=$(sed -n 's/^quick timeout score \([0-9]*\) slot 0$/\1/p' "$work/trace1.txt" 2>/dev/null | head -n 1)
# The save as the game wrote it.
check_save "$work/save.dat" "profile 0 Kim Lee" "best 0 ${score:--1}" "local 0 Kim Lee ${score:--1} 0" || status=1
if ! grep -rq 'value "config" binary ' "$work/registry.first" 2>/dev/null; then
  echo "e2e: no config value after quitting" >&2
  status=1
fi
# The game starts in 3D on a fresh store once the 3D test is real, and says
# so in "config" when it quits.
want3d=0
if tree_has_3d; then
  want3d=1
fi
uses_3d_as "$work/registry.first" $want3d || status=1
if [ -e "$work/run/save.dat" ]; then
  echo "e2e: a save was written after a close during loading" >&2
  status=1
fi
if grep -rq '"config"' "$work/registry" 2>/dev/null; then
  echo "e2e: config was written after a close during loading" >&2
  status=1
fi
finish "$status"
