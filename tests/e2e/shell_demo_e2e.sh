#!/usr/bin/env bash
# Runs the shell demo on a virtual X server, clicks its button twice with the
# mouse and once with Space, and checks that the program counted each click;
# then quits with Esc and checks the run's statistics. A second run is ended
# by SIGTERM, as when the session ends.
#   tests/e2e/shell_demo_e2e.sh <shell_demo> [screenshot.png]
set -euo pipefail

demo=$(realpath "$1")
shot=${2:+$(realpath -m "$2")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
supp="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
export demo shot work
export LSAN_OPTIONS="suppressions=$supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
status=0
run_on_xvfb 55 '
  unset SDL_VIDEODRIVER
  # Settings and the single-instance lock of its own: a demo the user runs
  # meanwhile is left alone.
  export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="$work/registry" KESTROVA_MESSAGEBOX=stderr
  export XDG_RUNTIME_DIR="$work"
  cd "$work"
  "$demo" seconds=40 >"$work/out.txt" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  name="Kestrova shell demo"

  # The window first made is the one the player plays in: it is not
  # replaced (a flash, and a stale id) while the presenter starts.
  first=$(find_window "$name" any)
  wait_for "^loaded" "$work/out.txt"
  window=$(find_window "$name")
  if [ "$first" != "$window" ]; then
    echo "e2e: the first window $first was replaced by $window" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window" || true
  # The button lies at (300, 250) - (500, 350) in the window.
  xdotool mousemove --window "$window" 400 300
  sleep 0.2
  xdotool click 1
  wait_for "^click 1$" "$work/out.txt"
  xdotool click 1
  wait_for "^click 2$" "$work/out.txt"
  xdotool key space
  wait_for "^click 3$" "$work/out.txt"
  if [ -n "$shot" ]; then
    import -window root "$shot"
  fi
  xdotool key Escape
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  wait "$pid"

  # The session ending (SIGTERM) closes it as cleanly as Esc.
  "$demo" seconds=40 >"$work/term.txt" 2>&1 &
  pid=$!
  find_window "$name" >/dev/null
  kill -TERM "$pid"
  wait "$pid"
  trap - EXIT
' || status=1

out="$work/out.txt"
for line in "^click 1$" "^click 2$" "^click 3$" "^Update Count  = " "^Draw Count    = " "^Avg FPS       = " "^bye: 3 clicks$"; do
  if ! grep -q "$line" "$out"; then
    echo "e2e: missing \"$line\"" >&2
    status=1
  fi
done
if ! grep -q "^bye: 0 clicks$" "$work/term.txt" 2>/dev/null; then
  echo "e2e: SIGTERM did not end the demo cleanly" >&2
  cat "$work/term.txt" >&2 2>/dev/null || true
  status=1
fi
if [ "$status" -ne 0 ]; then
  cat "$out" >&2 2>/dev/null || true
fi

# The input of the recorded run; more steps go here. $window is the demo's
# window, $rec the file it prints to.
demo_input() {
  xdotool mousemove --window "$window" 400 300
  sleep 0.2
  xdotool click 1
  wait_for "^click 1$" "$rec"
  xdotool mousemove --window "$window" 420 310
  sleep 0.1
  xdotool click 1
  wait_for "^click 2$" "$rec"
  xdotool key space
  wait_for "^click 3$" "$rec"
  xdotool type --delay 50 "ab"
  sleep 0.3
}

# A run recorded with record=FILE, then played with play=FILE and no input,
# and played again with a jump to a second before its end typed into the
# player's box: all three print the same input lines at the same update
# counts.
demo_scenario() {
  local dmo="$work/run.dmo" rec="$work/record.txt" play="$work/play.txt" jump="$work/jump.txt"
  export dmo rec play jump
  run_on_xvfb 90 "$(declare -f demo_input)"'
    unset SDL_VIDEODRIVER
    export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="$work/registry-demo" KESTROVA_MESSAGEBOX=stderr
    export XDG_RUNTIME_DIR="$work"
    cd "$work"
    "$demo" record="$dmo" seconds=40 >"$rec" 2>&1 &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    name="Kestrova shell demo"
    wait_for "^loaded" "$rec"
    window=$(find_window "$name")
    xdotool windowfocus --sync "$window" || true
    demo_input
    xdotool key Escape
    wait "$pid"
    "$demo" play="$dmo" >"$play" 2>&1 &
    pid=$!
    wait "$pid"
    "$demo" play="$dmo" >"$jump" 2>&1 &
    pid=$!
    window=$(find_window "$name")
    # The playback may end before the keys arrive.
    xdotool windowfocus --sync "$window" key J || true
    sleep 0.3
    xdotool type "0" || true
    xdotool key Return || true
    wait "$pid"
    trap - EXIT
  ' || return 1
  grep "^input \|^bye: " "$rec" >"$work/record.trace" || true
  grep "^input \|^bye: " "$play" >"$work/play.trace" || true
  grep "^input \|^bye: " "$jump" >"$work/jump.trace" || true
  if ! grep -q "^input key 32 @" "$work/record.trace"; then
    echo "e2e: the recorded run printed no input" >&2
    cat "$rec" >&2
    return 1
  fi
  if ! diff "$work/record.trace" "$work/play.trace" >&2; then
    echo "e2e: the playback differs from the recorded run (above)" >&2
    cat "$play" >&2
    return 1
  fi
  if ! diff "$work/record.trace" "$work/jump.trace" >&2; then
    echo "e2e: the playback with a jump differs from the recorded run (above)" >&2
    cat "$jump" >&2
    return 1
  fi
}

demo_scenario || status=1
exit "$status"
