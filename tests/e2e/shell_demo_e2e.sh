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

# xvfb-run -a picks the first free display from its start number, and two
# runs at once (the two sanitizer suites, two checkouts) can pick the same
# one: each run starts its search somewhere of its own.
timeout 55 xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  unset SDL_VIDEODRIVER
  # Settings and the single-instance lock of its own: a demo the user runs
  # meanwhile is left alone.
  export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="$work/registry" KESTROVA_MESSAGEBOX=stderr
  export XDG_RUNTIME_DIR="$work"
  cd "$work"
  "$demo" seconds=40 >"$work/out.txt" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT

  wait_for() {
    for _ in $(seq 200); do
      if grep -q "$1" "$work/out.txt"; then return 0; fi
      sleep 0.1
    done
    echo "e2e: no \"$1\" in the output" >&2
    return 1
  }

  # A search can fail with BadWindow when a window vanishes while it is read
  # (SDL makes and drops helper windows at start-up): ask again.
  # With "any", a window still hidden counts too.
  find_window() {
    local only=--onlyvisible
    if [ "${1:-}" = any ]; then only=; fi
    for _ in $(seq 300); do
      local found
      found=$(xdotool search $only --name "Kestrova shell demo" 2>/dev/null | head -n 1 || true)
      if [ -n "$found" ]; then echo "$found"; return 0; fi
      sleep 0.05
    done
    echo "e2e: no demo window" >&2
    return 1
  }

  # The window first made is the one the player plays in: it is not
  # replaced (a flash, and a stale id) while the presenter starts.
  first=$(find_window any)
  wait_for "^loaded"
  window=$(find_window)
  if [ "$first" != "$window" ]; then
    echo "e2e: the first window $first was replaced by $window" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window" || true
  # The button lies at (300, 250) - (500, 350) in the window.
  xdotool mousemove --window "$window" 400 300
  sleep 0.2
  xdotool click 1
  wait_for "^click 1$"
  xdotool click 1
  wait_for "^click 2$"
  xdotool key space
  wait_for "^click 3$"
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
  find_window >/dev/null
  kill -TERM "$pid"
  wait "$pid"
  trap - EXIT
'

out="$work/out.txt"
status=0
for line in "^click 1$" "^click 2$" "^click 3$" "^Update Count  = " "^Draw Count    = " "^Avg FPS       = " "^bye: 3 clicks$"; do
  if ! grep -q "$line" "$out"; then
    echo "e2e: missing \"$line\"" >&2
    status=1
  fi
done
if ! grep -q "^bye: 0 clicks$" "$work/term.txt"; then
  echo "e2e: SIGTERM did not end the demo cleanly" >&2
  cat "$work/term.txt" >&2
  status=1
fi
if [ "$status" -ne 0 ]; then
  cat "$out" >&2
fi
exit "$status"
