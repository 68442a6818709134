#!/usr/bin/env bash
# Plays the whole game from a folder of its own on a virtual X server,
# driven by its event trace (KESTROVA_TRACE) with real clicks and typing,
# against a loopback score and update server, with seed=7:
#   1. a new profile "Kim Lee"; the adventure's map, its help box closed;
#      level 1-1 by a double click, its help page and tip box; 1-1 won by
#      hint moves (a lost try played again, three tries at most); the tally;
#      the map with 1-1 done and 1-2 next; the awards, none won; a quick
#      game to its time-out, the score sent online; the options: hints off,
#      an update check; then killed.
#   2. the save kept 1-1 done with its best score, one level completed, the
#      local and online tables, and hints off.
#   3. a second start: no profile dialog, the greeting, quit by its button:
#      exit 0.
# The pack is the one beside the program, rebuilt with the server's address
# and a 20 s quick game (level 10-10).
#   tests/e2e/game_playthrough_e2e.sh <kestrova> <score_server> <krvpak> <savedump> [screenshot folder]
# With a screenshot folder the shots are kept there (profile, map1, level_help,
# tip_box, level, tally, map2, awards_box, awards, ursa, play, online, hiscores,
# options, update, greeting).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/game_e2e_lib.sh"
game_setup "$@"

# Somewhere on the map and the awards page that is no button or cell.
neutral="790 590"

# The map with the next level pulsing: shot once it has faded in, the mouse
# on no button.
shoot_map() {
  xdotool mousemove --window "$window" $neutral
  sleep 1.5
  shoot "$1"
}

# Into the adventure: the map, its help box closed by a click.
open_map() {
  click "^itf data.itf.mainmenu.itf " adventure
  wait_for "^mode 3 GMMap$" "$trace"
  wait_for "^box HLPM MHLP" "$trace"
  wait_for "^map level 0 0 .* done 0 unlocked 1$" "$trace"
  sleep 1
  click_at $neutral
  shoot_map map1
}

# 1-1 by a double click: its help page, back to the board, the tip box
# closed. A box closes on a click only once fully shown: when the help box
# stayed, Enter closes it and the double click comes again.
open_first_level() {
  for _ in 1 2 3; do
    xdotool mousemove --window "$window" $(centre_of "^map level 0 0 ")
    sleep 0.3
    xdotool click --repeat 2 --delay 150 1
    if wait_for "^map play 0 0$" "$trace" 5; then break; fi
    xdotool key Return
  done
  wait_for "^map play 0 0$" "$trace" 1 || fail "a double click on 1-1 does not start it"
  wait_for "^mode 1 GMGame$" "$trace"
  wait_for "^itf data.itf.tutorial.itf " "$trace"
  sleep 1
  shoot level_help
  click "^itf data.itf.tutorial.itf " bftt
  wait_for "^page 170$" "$trace"
  wait_for "^box HLPM TUT0" "$trace"
  sleep 1
  shoot tip_box
  click_at 400 300
}

# Plays the hints until the level is won: a big tip is closed by its
# button, a lost try is played again from its box. No hint yet: the tip box
# may have stayed, and Enter closes it.
win_by_hints() {
  local played=0 lost=0 tips=0 stalled=$SECONDS
  until grep -q "^level won " "$trace"; do
    if [ "$(count "^level lost ")" -gt "$lost" ]; then
      lost=$((lost + 1))
      [ "$lost" -lt 3 ] || fail "level 1-1 lost three times by hint moves"
      wait_count "^box GAOV " "$lost"
      sleep 1
      click "^box GAOV " yes
      wait_count "^board 0 0 " $((lost + 1))
    elif [ "$(count "^tip shown .* big$")" -gt "$tips" ]; then
      tips=$((tips + 1))
      sleep 1
      click "^screen data.itf.tutorial_big.dlg " closetut
    elif [ "$(count "^hint ")" -gt "$played" ]; then
      played=$(count "^hint ")
      # The first hint can light while the blocks still come in.
      [ "$played" -ne 3 ] || shoot level
      play_hint "$played"
      stalled=$SECONDS
    elif [ $((SECONDS - stalled)) -gt 8 ] && [ "$played" -eq 0 ]; then
      xdotool key Return
      stalled=$SECONDS
    elif [ $((SECONDS - stalled)) -gt 8 ]; then
      # A move the board missed: its hint stays lit and is not traced again.
      play_hint "$played"
      stalled=$SECONDS
    fi
    sleep 0.1
  done
}

# The tally once it has counted the time bonus in, then on to the map.
tally() {
  wait_for "^screen data.itf.eol.dlg " "$trace"
  sleep 7
  shoot tally
  click "^screen data.itf.eol.dlg " eolcont
  wait_count "^mode 3 GMMap$" 2
  wait_count "^map level 0 1 " 2
  grep "^map level 0 0 " "$trace" | tail -n 1 | grep -q " done 1 unlocked 1$" || fail "1-1 is not done on the map"
  grep "^map level 0 1 " "$trace" | tail -n 1 | grep -q " done 0 unlocked 1$" || fail "1-2 is not open on the map"
  shoot_map map2
  [ "$(differ map1 map2 "$(area_of "^map level 0 0 ")")" -ge 200 ] || fail "1-1's button looks the same done as before"
  click "^itf data.itf.map.itf " gomm
  wait_count "^mode 0 menu$" 2
}

# The awards, none won: the box closed by a click on the first cell, whose
# hover shows once it has closed; Escape back to the menu.
awards() {
  sleep 1
  click "^itf data.itf.mainmenu.itf " awrd
  wait_for "^mode 4 GMAwards$" "$trace"
  wait_for "^box TAWR MAWR" "$trace"
  sleep 1
  shoot awards_box
  click_at $(centre_of "^award cell 0 0 ")
  if ! wait_for "^award hover 0 0$" "$trace" 5; then
    xdotool key Return
    wait_for "^award hover 0 0$" "$trace" || fail "the 'MAWR' box does not close"
  fi
  sleep 0.5
  shoot awards
  xdotool key Escape
  wait_count "^mode 0 menu$" 3
}

# A quick game to its time-out, its score sent online, back to the menu.
quick_game_online() {
  quick_game
  hint_moves 2
  wait_for "^quick timeout " "$trace" 90
  grep -q "^quick timeout score [1-9][0-9]* slot 0$" "$trace" || fail "no score, or not in the local table's first slot"
  wait_for "^screen data.itf.hiscores.dlg " "$trace"
  sleep 1
  click "^screen data.itf.hiscores.dlg " hssubmit
  wait_for "^box TCTI " "$trace"
  sleep 1
  click "^box TCTI " ok
  wait_for "^net reply [0-9]* +" "$trace"
  wait_for "^box [^ ]* CSSU " "$trace"
  sleep 1
  shoot online
  click "^box [^ ]* CSSU " ok
  sleep 1
  shoot hiscores
  click "^screen data.itf.hiscores.dlg " hsclose
  wait_for "^box GAOV - " "$trace"
  sleep 1
  click "^box GAOV - " 3
  wait_count "^mode 0 menu$" 4
}

# The options: hints off, the update check's reply closed by Enter, OK.
options() {
  sleep 1
  click "^itf data.itf.mainmenu.itf " options
  wait_for "^options check .* hint [0-9]* [0-9]* [0-9]* [0-9]* 1" "$trace"
  sleep 1
  shoot options
  click_at $(control_at "^options check " check hint)
  click "^screen data.itf.options.dlg " optionscheck
  wait_count "^box TCTI " 2
  sleep 1
  click "^box TCTI " ok
  wait_for "^net query http://127.0.0.1:[0-9]*/version?" "$trace"
  wait_for "^box CFUP - " "$trace"
  sleep 1
  shoot update
  xdotool key Return
  sleep 1
  local saves
  saves=$(count "^save ok")
  click "^screen data.itf.options.dlg " okoptions
  wait_for "^options applied .* hint 0$" "$trace"
  wait_count "^save ok" $((saves + 1))
}

# The first run: the whole game, then killed.
first_run() {
  start "$work/trace1.txt"
  wait_for "^loaded " "$trace" 60
  create_profile "Kim Lee"
  sleep 1
  open_map
  open_first_level
  win_by_hints
  tally
  awards
  quick_game_online
  options
  kill -KILL "$pid"
  wait "$pid" || true
}

# The second run: the profile is kept and greeted; quit by its button.
second_run() {
  start_known "$work/trace2.txt" "Kim Lee"
  xdotool mousemove --window "$window" $neutral
  sleep 1
  shoot greeting
  quit_by_button "^itf data.itf.mainmenu.itf "
}

# The X server's script is run by another shell: it gets the functions as text.
declare -f shoot_map open_map open_first_level win_by_hints tally awards \
  quick_game_online options first_run second_run >"$work/scenario.sh"
echo "neutral=\"$neutral\"" >>"$work/scenario.sh"

status=0
game_run_on_xvfb 300 "against_server first_run second_run" || status=1
keep_shots

# The score's query, then the update check's, with their fields in order.
score_query='^GET /score\?name=Kim%20Lee&score=[0-9]+&crc=[0-9A-Z]{16}&minofplay=[0-9]+&strversion=[^&]+&intversion=[0-9]+&platform=win HTTP/1\.[01]$'
update_query='^GET /version\?minofplay=[0-9]+&strversion=[^&]+&intversion=[0-9]+&name=Kim%20Lee&platform=win HTTP/1\.[01]$'
requests=$(grep -c . "$work/requests.log" 2>/dev/null || true)
if [ "${requests:-0}" -ne 2 ] || ! sed -n 1p "$work/requests.log" | grep -Eq "$score_query" ||
  ! sed -n 2p "$work/requests.log" | grep -Eq "$update_query"; then
  echo "e2e: the server did not get the score's query, then the update check's:" >&2
  cat "$work/requests.log" >&2 2>/dev/null || true
  status=1
fi
score=$(sed -n 's/^quick timeout score \([0-9]*\) slot 0$/\1/p' "$work/trace1.txt" 2>/dev/null | head -n 1)
# The save as the game wrote it.
check_save "$work/run/save.dat" "profile 0 Kim Lee" "completed 0 1" "best 0 ${score:--1}" \
  "local 0 Kim Lee ${score:--1} 0" || status=1
for pattern in "^levels 0 1-1:[1-9][0-9]*$" "^options .*hints 0( |$)"; do
  if ! grep -Eq "$pattern" <<<"$dump"; then
    echo "e2e: no line of the save matches \"$pattern\"" >&2
    status=1
  fi
done
finish "$status"
