# The game's end-to-end set-up and helpers, sourced by each game scenario
# script (outside) and by the scenario on the X server (the helpers):
#   source game_e2e_lib.sh
#   game_setup <kestrova> <score_server> <krvpak> <savedump> [screenshot folder]
# game_setup makes a fresh folder ($work) with the program in $work/run, and
# the variables the helpers read; start_server then runs the loopback score
# server with the pairs of $work/pairs, repack writes the test pack and
# game_env sets the scenario's environment (against_server does all three
# around the scenario's runs). On the X server, start runs the program on a
# trace of its own, and the helpers wait on that trace and click what it
# reports; check_save and finish judge what the runs left.

source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
GAME_E2E_LIB=$(realpath "${BASH_SOURCE[0]}")
export GAME_E2E_LIB

game_setup() {
  program=$(realpath "$1")
  server=$(realpath "$2")
  krvpak=$(realpath "$3")
  savedump=$(realpath "$4")
  shots=${5:+$(realpath -m "$5")}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  supp="$(dirname "$GAME_E2E_LIB")/lsan.supp"
  mkdir -p "$work/run" "$work/shots"
  cp "$program" "$work/run/kestrova"
  # The loading picture the program has compiled in, to see whether its
  # full and its empty bar can be told apart.
  loading="$(dirname "$program")/embed/loading.tga"
  pak="$(dirname "$program")/krv.pak"
  export work loading pak server krvpak
  export LSAN_OPTIONS="suppressions=$supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  # The server's names and scores, one a line, as its '+' reply lists them.
  printf '%s\n' "Ann Hale" 9100 Bo 870 "Cy Ortiz" 65 >"$work/pairs"
}

# The program in a real window on the X server, its sound unheard, its
# store, runtime folder and proxies its own.
game_env() {
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
  export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="$work/registry" KESTROVA_MESSAGEBOX=stderr
  export XDG_RUNTIME_DIR="$work" NO_PROXY=127.0.0.1 no_proxy=127.0.0.1
  cd "$work"
}

# The loopback score server, answering with $work/pairs; sets server_pid
# and writes the pack that points at it.
start_server() {
  local pairs
  mapfile -t pairs <"$work/pairs"
  "$server" "$work/port" "$work/requests.log" "${pairs[@]}" &
  server_pid=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
  [ -s "$work/port" ] || fail "the score server did not start"
  repack "$(cat "$work/port")"
}

# against_server <run>...: the scenario's runs (functions) in order, the
# first against the loopback server, which ends after it; a run that fails
# leaves no program behind.
against_server() {
  local run
  game_env
  start_server
  trap 'kill $pid 2>/dev/null || true' EXIT
  "$1"
  kill "$server_pid" 2>/dev/null || true
  shift
  for run in "$@"; do
    "$run"
  done
  trap - EXIT
}

# game_run_on_xvfb <seconds> <command>: a command of the calling script
# (its functions declared in $work/scenario.sh) on a virtual X server.
game_run_on_xvfb() {
  run_on_xvfb "$1" "source \"\$GAME_E2E_LIB\"; source \"$work/scenario.sh\"; $2"
}

# The shots into the folder given, if one was.
keep_shots() {
  if [ -n "$shots" ]; then
    mkdir -p "$shots"
    cp "$work/shots/"*.png "$shots/" 2>/dev/null || true
  fi
}

# True when a run's output holds a sanitizer report.
sanitizer_report() {
  grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer" "$work"/trace*.txt.out 2>/dev/null
}

# The last lines of every trace and output, after a failure.
show_traces() {
  for f in "$work"/trace*.txt "$work"/trace*.txt.out; do
    [ -f "$f" ] && { echo "---- $f" >&2; tail -n 60 "$f" >&2; }
  done
}

# check_save <save> <line>...: the save as savedump reads it ($dump) holds
# each whole line, and its online table the server's pairs in order (empty
# slots print "online N  0"); false when not, with what is wrong said.
check_save() {
  local save=$1 line want got wrong=0
  shift
  dump=$("$savedump" "$save" 2>&1) || {
    echo "e2e: savedump failed: $dump" >&2
    return 1
  }
  for line in "$@"; do
    if ! grep -qxF "$line" <<<"$dump"; then
      echo "e2e: the save lacks \"$line\"" >&2
      wrong=1
    fi
  done
  want=$(awk 'NR % 2 == 1 { name = $0 } NR % 2 == 0 { printf "online %d %s %s\n", slot++, name, $0 }' "$work/pairs")
  got=$(grep '^online ' <<<"$dump" | grep -Ev '^online [0-9]+  0$' || true)
  if [ "$got" != "$want" ]; then
    echo "e2e: the online table is" >&2
    echo "$got" >&2
    echo "e2e: not" >&2
    echo "$want" >&2
    wrong=1
  fi
  return $wrong
}

# finish <status>: a sanitizer report fails the test too; after a failure
# the traces are shown. Exits with the status.
finish() {
  local status=$1
  if sanitizer_report; then
    echo "e2e: a sanitizer report" >&2
    status=1
  fi
  [ "$status" -eq 0 ] || show_traces
  exit "$status"
}

fail() {
  echo "e2e: $*" >&2
  exit 1
}

shoot() {
  import -window "$window" "$work/shots/$1.png" 2>/dev/null
}

# differ <shot> <shot> [geometry]: how many pixels of the part (the whole
# window without one) differ between the two shots.
differ() {
  local part=${3:-800x600+0+0}
  convert "$work/shots/$1.png" -crop "$part" +repage "$work/a.png"
  convert "$work/shots/$2.png" -crop "$part" +repage "$work/b.png"
  compare -metric AE -fuzz 2% "$work/a.png" "$work/b.png" null: 2>&1 | awk '{ printf "%d", $1 }' || true
}

# shoot_still <shot> [geometry]: shoots until the part stops changing (fades
# run slower in a sanitizer build); false after 10 s. The menu's ticker at
# the bottom, a blinking caret and the play screen's scrolling background
# never stop.
shoot_still() {
  local end=$((SECONDS + 10))
  shoot "$1"
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.2
    mv "$work/shots/$1.png" "$work/shots/$1.last.png"
    shoot "$1"
    if [ "$(differ "$1" "$1.last" "${2:-800x460+0+0}")" -lt 300 ]; then
      rm "$work/shots/$1.last.png"
      return 0
    fi
  done
  return 1
}

# The darkest of a part of a shot, 0-1000.
darkest() {
  convert "$work/shots/$1.png" -crop "$2" +repage -format "%[fx:int(minima * 1000)]" info:
}

# wait_count <pattern> <count> [seconds]: until that many trace lines match.
wait_count() {
  local end=$((SECONDS + ${3:-20}))
  until [ "$(grep -c -- "$1" "$trace" || true)" -ge "$2" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "no $2 trace lines \"$1\""
    sleep 0.05
  done
}

# count <pattern>: the trace lines that match so far.
count() {
  grep -c -- "$1" "$trace" || true
}

# control_at <line pattern> <word> <name>: the centre of the control that
# follows "<word> <name>" with x, y, width and height on the last trace line
# that matches, "x y".
control_at() {
  grep -- "$1" "$trace" | tail -n 1 | awk -v word="$2" -v name="$3" '{
    for (i = 1; i + 5 <= NF; i++)
      if ($i == word && $(i + 1) == name) {
        printf "%d %d", $(i + 2) + int($(i + 4) / 2), $(i + 3) + int($(i + 5) / 2)
        exit
      }
  }'
}

# button_at <line pattern> <button>
button_at() {
  control_at "$1" button "$2"
}

# A click held long enough for a frame to see it.
click_at() {
  xdotool mousemove --window "$window" $1 $2
  sleep 0.15
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  sleep 0.1
}

# click <line pattern> <button>
click() {
  local place
  place=$(button_at "$1" "$2")
  [ -n "$place" ] || fail "no button $2 on a trace line \"$1\""
  click_at $place
}

# quit_by_button <line pattern>: the "quit" button of that trace line
# ends the program, with 0.
quit_by_button() {
  local status=0
  click "$1" quit
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with $status"
}

# start <trace> [arguments]: the program from its folder, on its trace.
start() {
  trace=$1
  shift
  : >"$trace"
  KESTROVA_TRACE=$trace "$work/run/kestrova" seed=7 "$@" >"$trace.out" 2>&1 &
  pid=$!
  window=$(find_window "^Kestrova$")
  xdotool windowfocus --sync "$window" || true
}

# start_known <trace> <name>: the program started in a folder whose save
# holds that player: the menu greets them without the profile dialog.
start_known() {
  start "$1"
  wait_for "^itf data.itf.mainmenu.itf " "$trace" 60
  wait_for "^player 0 $2\$" "$trace"
  sleep 1
  ! grep -q "^screen data.itf.profile.dlg " "$trace" || fail "the profile dialog showed for a known player"
}

# The pack with the server's address in 'URLS' and 'URLV' and 20 s in
# 10-10's TI.
repack() {
  local unpacked="$work/unpacked" names="$work/names.lst" texts levels
  "$krvpak" extract "$pak" "$unpacked" >/dev/null
  "$krvpak" list "$pak" | awk '{ print $3 }' >"$names"
  texts=$(grep -rl "^URLS " "$unpacked")
  levels=$(grep -rl "^L  *10 10" "$unpacked")
  [ -n "$texts" ] && [ -n "$levels" ] || fail "no 'URLS' text or level 10-10 in the pack"
  sed -i -e "s|^URLS .*|URLS http://127.0.0.1:$1/score|" -e "s|^URLV .*|URLV http://127.0.0.1:$1/version|" "$texts"
  awk '/^L / { here = ($2 == 10 && $3 == 10) } here && /^TI / { $0 = "TI 20" } { print }' "$levels" >"$levels.new"
  mv "$levels.new" "$levels"
  "$krvpak" build "$work/run/krv.pak" "$unpacked" "@$names" >/dev/null
}

# Quick game from the menu, through the box that warns it is not unlocked.
quick_game() {
  local boxes boards
  boxes=$(count "^box URSA ")
  boards=$(count "^board ")
  wait_for "^itf data.itf.mainmenu.itf " "$trace"
  sleep 0.5
  click "^itf data.itf.mainmenu.itf " quickgame
  wait_count "^box URSA " $((boxes + 1))
  shoot_still ursa || fail "the 'URSA' box does not settle"
  click "^box URSA " yes
  wait_count "^board " $((boards + 1))
}

# The nth hint line of the trace: clicks its block, then its target.
play_hint() {
  local line
  line=$(grep "^hint " "$trace" | sed -n "${1}p")
  click_at $(echo "$line" | cut -d " " -f 2,3)
  click_at $(echo "$line" | cut -d " " -f 4,5)
}

# Clicks the hinted block, then its target, until the trace has lit
# <count> hints more: each hint after the first shows the move before it
# was made.
hint_moves() {
  local first hints
  first=$(count "^hint ")
  hints=$first
  while [ "$hints" -lt $((first + $1)) ]; do
    wait_count "^hint " $((hints + 1)) 30
    hints=$((hints + 1))
    [ "$hints" -gt $((first + 1)) ] || shoot play
    play_hint "$hints"
  done
  wait_count "^hint " $((first + $1 + 1)) 30
}

# create_profile <name>: typed key by key into the profile dialog.
create_profile() {
  wait_for "^screen data.itf.profile.dlg " "$trace"
  shoot_still profile || fail "the profile dialog does not settle"
  # Shift alone first: the first key xdotool sends with a modifier can
  # reach the window without it.
  xdotool key --delay 100 Shift_L
  xdotool type --delay 100 "$1"
  sleep 0.3
  click "^screen data.itf.profile.dlg " createprofileok
  wait_for "^player 0 $1\$" "$trace"
  wait_count "^save ok" 1
}

# Trace lines "map level <city> <level> <x> <y> <width> <height> ..." and
# "award cell <kind> <grade> <x> <y> <width> <height> ...":
# centre_of <line pattern>: the centre of the last matching one, "x y".
centre_of() {
  grep -- "$1" "$trace" | tail -n 1 | awk '{ printf "%d %d", $5 + int($7 / 2), $6 + int($8 / 2) }'
}

# area_of <line pattern>: its rectangle as a geometry.
area_of() {
  grep -- "$1" "$trace" | tail -n 1 | awk '{ printf "%dx%d+%d+%d", $7, $8, $5, $6 }'
}

# config_byte <registry folder> <index>: that byte of the "config" value the
# game keeps (width, height, full screen, 3D: bytes 0-3, 4-7, 8, 9), as two
# hex digits; empty when there is none.
config_byte() {
  grep -h 'value "config" binary ' "$1"/*.reg 2>/dev/null | head -n 1 |
    awk -v i="$2" '{ print substr($4, 2 * i + 1, 2) }'
}

# set_config_byte <registry folder> <index> <two hex digits>
set_config_byte() {
  sed -i -E "s/^(value \"config\" binary .{$((2 * $2))})../\1$3/" "$1"/*.reg
}

# test3d_values <registry folder>: the names of the 3D test's stored values,
# one a line.
test3d_values() {
  awk '/^key / { inside = index($0, "\\Test3D\"") > 0 } inside && /^value / { print $2 }' "$1"/*.reg 2>/dev/null |
    tr -d '"'
}

# uses_3d_as <registry folder> <0 or 1>: the game quit drawing in 3D (1) or
# not (0), as its "config" says; false, with what is wrong said, when not.
uses_3d_as() {
  local byte
  byte=$(config_byte "$1" 9)
  if [ "$byte" != "0$2" ]; then
    echo "e2e: the config's 3D byte is \"$byte\", not 0$2" >&2
    return 1
  fi
}
