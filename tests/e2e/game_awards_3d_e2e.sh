#!/usr/bin/env bash
# The game in both drawing modes, from a folder of its own on a virtual X
# server, driven by its event trace, with seed=7:
#   1. a fresh store: the game starts in 3D (its 3D test runs and stores its
#      six values); a new profile "Kim Lee"; the awards page shot once it
#      has faded in and stands still; a quick game played to its time-out;
#      quit by the menu's button: "config" says 3D, and no run-time 3D
#      error was stored.
#   2. 3D turned off through "config" (byte 9 = 0, the shell's "Is3D"
#      dropped) and the stored warning marked: the same again in 2D; the
#      marked warning is still there, so the stored verdict was taken, not a
#      new test run.
#   3. the awards pages of both runs pass imgdiff (at most 1% of the pixels
#      more than 8 apart, no 4x4 block wholly beyond).
# While the 3D test is the stand-in (see tree_has_3d) both runs draw in 2D:
# what can be checked is, and the test says it was skipped.
#   tests/e2e/game_awards_3d_e2e.sh <kestrova> <score_server> <krvpak> <savedump> <imgdiff> [screenshot folder]
# With a screenshot folder the shots are kept there (awards_3d, awards_2d,
# awards_diff, and the runs' others).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/game_e2e_lib.sh"
imgdiff=$(realpath "$5")
game_setup "$1" "$2" "$3" "$4" "${6:-}"

# Somewhere on the awards page that is no cell.
neutral="790 590"
# A verdict is stored with this warning: a run that keeps it took the
# stored verdict.
marker="e2e stored verdict"

# The awards page from the menu: its box (shown while none is won) closed
# by a click on the first cell, the mouse then on no cell and off the
# window; shot once still, then back to the menu.
awards_still() {
  local menus last
  menus=$(count "^mode 0 menu$")
  click "^itf data.itf.mainmenu.itf " awrd
  wait_for "^mode 4 GMAwards$" "$trace"
  wait_for "^award cell 0 0 " "$trace"
  if wait_for "^box TAWR MAWR" "$trace" 5 2>/dev/null; then
    sleep 1
    click_at $(centre_of "^award cell 0 0 ")
    wait_for "^award hover 0 0$" "$trace" 5 || xdotool key Return
  fi
  xdotool mousemove --window "$window" $neutral
  sleep 0.3
  # Then off the window: the cursor is no part of the page.
  xdotool mousemove 0 0
  shoot_still "$1" 800x600+0+0 || fail "the awards page does not settle"
  last=$(grep "^award hover " "$trace" | tail -n 1)
  [ -z "$last" ] || [ "$last" = "award hover -1 -1" ] || fail "a cell is lit in the shot: $last"
  xdotool key Escape
  wait_count "^mode 0 menu$" $((menus + 1))
  sleep 1
}

# A quick game to its time-out, the hi-scores closed, back to the menu.
quick_game_played() {
  local menus
  menus=$(count "^mode 0 menu$")
  quick_game
  hint_moves 2
  wait_for "^quick timeout " "$trace" 90
  grep -q "^quick timeout score [1-9][0-9]* slot " "$trace" || fail "the quick game scored nothing"
  wait_for "^screen data.itf.hiscores.dlg " "$trace"
  sleep 1
  click "^screen data.itf.hiscores.dlg " hsclose
  wait_for "^box GAOV " "$trace"
  sleep 1
  click "^box GAOV " 3
  wait_count "^mode 0 menu$" $((menus + 1))
  sleep 1
}

# The first run, on a fresh store.
run_3d() {
  start "$work/trace1.txt"
  wait_for "^loaded " "$trace" 60
  create_profile "Kim Lee"
  wait_for "^itf data.itf.mainmenu.itf " "$trace"
  sleep 1
  awards_still awards_3d
  quick_game_played
  quit_by_button "^itf data.itf.mainmenu.itf "
}

# What the first run stored, then 3D off through "config" and the stored
# verdict marked. The shell's own "Is3D", stored when the game turned 3D
# on, would bring it back whatever "config" says: it goes, as it does when
# the player turns 3D off.
to_2d() {
  uses_3d_as "$registry" "$with3d" || fail "the first run did not draw as expected"
  if [ "$with3d" -eq 1 ]; then
    local values
    values=$(test3d_values "$registry" | sort | tr '\n' ' ')
    [ "$values" = "DisplayGUID FailureReason MinVidMemory RecVidMemory Version Warning " ] ||
      fail "the 3D test stored \"$values\", not its six values"
    ! grep '^value "RuntimeError" ' "$registry"/*.reg || fail "a run-time 3D error was stored"
    sed -i "s/^value \"Warning\" sz .*/value \"Warning\" sz \"$marker%00\"/" "$registry"/*.reg
  fi
  set_config_byte "$registry" 9 00
  sed -i '/^value "Is3D" /d' "$registry"/*.reg
}

# The second run, 3D off through "config".
run_2d() {
  start_known "$work/trace2.txt" "Kim Lee"
  awards_still awards_2d
  quick_game_played
  quit_by_button "^itf data.itf.mainmenu.itf "
  uses_3d_as "$registry" 0 || fail "the second run drew in 3D"
  if [ "$with3d" -eq 1 ] && ! grep -q "^value \"Warning\" sz \"$marker%00\"$" "$registry"/*.reg; then
    fail "the stored verdict was not taken: the 3D test ran again"
  fi
}

with3d=0
if tree_has_3d; then
  with3d=1
fi
registry="$work/registry"

# The X server's script is run by another shell: it gets the functions as text.
declare -f awards_still quick_game_played run_3d to_2d run_2d >"$work/scenario.sh"
declare -p neutral marker with3d registry >>"$work/scenario.sh"

status=0
game_run_on_xvfb 300 "against_server run_3d to_2d run_2d" || status=1
keep_shots
if [ -f "$work/shots/awards_3d.png" ] && [ -f "$work/shots/awards_2d.png" ]; then
  "$imgdiff" --diff "$work/shots/awards_diff.png" "$work/shots/awards_3d.png" "$work/shots/awards_2d.png" ||
    status=1
  keep_shots
else
  echo "e2e: no awards page from one of the runs" >&2
  status=1
fi
if [ $with3d -eq 0 ] && [ $status -eq 0 ] && ! sanitizer_report; then
  echo "e2e: the 3D test is still the stand-in: both runs drew in 2D" >&2
  exit $E2E_SKIPPED
fi
finish "$status"
