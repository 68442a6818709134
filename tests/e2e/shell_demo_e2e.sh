#!/usr/bin/env bash
# Runs the shell demo on a virtual X server, clicks its button twice with the
# mouse and once with Space, and checks that the program counted each click;
# then quits with Esc and checks the run's statistics. A second run is ended
# by SIGTERM, as when the session ends. A recorded run, then its playback;
# last a crash, its report and its upload.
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

# A loopback submit host: takes one request, writes it whole to the request
# file and answers 200. Its port goes to the port file once it listens.
crash_server() {
  python3 - "$1" "$2" <<'PY'
import os, socket, sys
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(1)
with open(sys.argv[1] + ".part", "w") as port:
    port.write(str(listener.getsockname()[1]))
os.rename(sys.argv[1] + ".part", sys.argv[1])
listener.settimeout(60)
client, _ = listener.accept()
client.settimeout(30)
data = b""
while b"\r\n\r\n" not in data:
    data += client.recv(65536)
head, body = data.split(b"\r\n\r\n", 1)
length = [l for l in head.split(b"\r\n") if l.lower().startswith(b"content-length:")]
want = int(length[0].split(b":")[1]) if length else 0
while len(body) < want:
    chunk = client.recv(65536)
    if not chunk:
        break
    body += chunk
with open(sys.argv[2], "wb") as out:
    out.write(head + b"\r\n\r\n" + body)
client.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n")
client.close()
PY
}

# A recorded run that writes through a null pointer: it ends by SIGSEGV,
# crash.txt holds the report, and the reporter, answered "Send Report" and
# "Continue", sends it with the demo to the submit host. The program runs
# from a copy beside its reporter, since it works in its own folder.
crash_scenario() {
  local crash="$work/crash"
  mkdir -p "$crash"
  cp "$demo" "$(dirname "$demo")/crash_reporter" "$crash/"
  crash_server "$crash/port" "$crash/request.bin" &
  local server=$!
  for _ in $(seq 100); do
    [ -f "$crash/port" ] && break
    sleep 0.1
  done
  export crash
  export crashhost="127.0.0.1:$(cat "$crash/port")"
  run_on_xvfb 60 '
    unset SDL_VIDEODRIVER KESTROVA_NO_CRASH_REPORT
    export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="$work/registry-crash" KESTROVA_MESSAGEBOX=stderr
    export KESTROVA_MESSAGEBOX_ANSWERS="Send Report|Continue" XDG_RUNTIME_DIR="$work"
    code=0
    "$crash/shell_demo" record="$crash/run.dmo" crash=150 crashhost="$crashhost" >"$crash/out.txt" 2>&1 || code=$?
    echo "$code" >"$crash/code"
  ' || return 1
  wait "$server" || true
  if [ "$(cat "$crash/code")" != 139 ]; then
    echo "e2e: the crash did not end the demo by SIGSEGV (status $(cat "$crash/code"))" >&2
    cat "$crash/out.txt" >&2
    return 1
  fi
  if ! head -1 "$crash/crash.txt" | grep -q "^Exception: Access Violation (code 0xc0000005) at address "; then
    echo "e2e: crash.txt holds no report" >&2
    return 1
  fi
  if ! grep -aq "^Product: KestrovaShellDemo" "$crash/request.bin" ||
    ! grep -aq 'name="demofile"; filename="zadidu.dmo"' "$crash/request.bin" ||
    ! grep -aq "^Exception: Access Violation" "$crash/request.bin"; then
    echo "e2e: the submit host did not get the report with its demo" >&2
    cat "$crash/out.txt" >&2
    return 1
  fi
}

crash_scenario || status=1
exit "$status"
