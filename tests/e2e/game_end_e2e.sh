#!/usr/bin/env bash
# The end sequence from the menu of a player who has done every level, on a
# virtual X server, driven by the game's event trace with real clicks:
#   savedump --write-all-done writes the save into a fresh folder; the menu
#   shows "endsequence"; a click on it starts the fireworks without the
#   completion box; they run 60 s; the screen's quit button ends the
#   program: exit 0, no sanitizer report.
#   tests/e2e/game_end_e2e.sh <kestrova> <score_server> <krvpak> <savedump> [screenshot folder]
# With a screenshot folder the shots are kept there (menu, fireworks).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/game_e2e_lib.sh"
game_setup "$@"

# The fireworks' dark red, and the sky above the city's roofs, where the
# bursts are and nothing else is drawn over the red.
dark_red="rgb(80,10,10)"
sky=800x260+0+0

# How many pixels of the sky are not the dark red.
sparks() {
  convert "$work/shots/$1.png" -crop $sky +repage -fuzz 8% -fill black -opaque "$dark_red" \
    -fill white +opaque black -format "%[fx:int(mean * w * h)]" info:
}

# How many pixels of the sky are the dark red.
red_sky() {
  convert "$work/shots/$1.png" -crop $sky +repage -fuzz 8% -fill white -opaque "$dark_red" \
    -fill black +opaque white -format "%[fx:int(mean * w * h)]" info:
}

# The fireworks for 60 s from the menu; a shot just after a burst.
fireworks() {
  start_known "$work/trace1.txt" "Kim Lee"
  shoot menu
  click "^itf data.itf.mainmenu.itf " endsequence
  wait_for "^mode 6 GMEnd$" "$trace"
  local end=$((SECONDS + 60)) bursts
  wait_for "^firework launch " "$trace"
  sleep 45
  while [ "$SECONDS" -lt "$end" ]; do
    bursts=$(count "^firework burst ")
    wait_count "^firework burst " $((bursts + 1))
    sleep 0.3
    shoot fireworks
    [ "$(sparks fireworks)" -lt 300 ] || break
  done
  [ "$SECONDS" -ge "$end" ] || sleep $((end - SECONDS))
  kill -0 "$pid" || fail "the program ended during the fireworks"
  quit_by_button "^itf data.itf.end.itf "
}

scenario() {
  game_env
  trap 'kill $pid 2>/dev/null || true' EXIT
  fireworks
  trap - EXIT
}

# The X server's script is run by another shell: it gets the functions as text.
declare -f sparks red_sky fireworks scenario >"$work/scenario.sh"
echo "dark_red=\"$dark_red\" sky=$sky" >>"$work/scenario.sh"

cp "$pak" "$work/run/krv.pak"
"$savedump" --write-all-done "$work/run/save.dat" "Kim Lee" || fail "savedump wrote no save"

status=0
game_run_on_xvfb 150 scenario || status=1
keep_shots

trace="$work/trace1.txt"
if [ "$(count "^firework launch ")" -lt 20 ] || [ "$(count "^firework burst ")" -lt 20 ]; then
  echo "e2e: fewer than 20 rockets launched and burst in 60 s" >&2
  status=1
fi
if grep -q "^box TEND " "$trace"; then
  echo "e2e: the completion box showed from the menu" >&2
  status=1
fi
if [ -f "$work/shots/fireworks.png" ]; then
  if [ "$(sparks fireworks)" -lt 300 ] || [ "$(red_sky fireworks)" -lt 150000 ]; then
    echo "e2e: the last shot is no dark red sky with rockets and bursts" >&2
    status=1
  fi
else
  echo "e2e: no shot of the fireworks" >&2
  status=1
fi
finish "$status"
