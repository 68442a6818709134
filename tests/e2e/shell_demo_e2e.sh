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
  start_shell_demo "$work/out.txt" seconds=40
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

# With the debug keys on (Ctrl+Alt+D), F11 saves the window's picture as
# _screenshots/image1.png and Shift+F11 writes the image report into _dump,
# with a picture and a thumbnail for each image that has one.
screenshots_scenario() {
  local folder="$work/shots" log="$work/shots.txt" ok=0
  mkdir -p "$folder"
  run_on_xvfb 45 '
    # The program works in the folder it lies in: a copy runs in this one.
    cp "$demo" "$work/shots/shell_demo"
    registry="$work/shots-registry" program="$work/shots/shell_demo" start_shell_demo "$work/shots.txt" seconds=30
    wait_for "^loaded" "$work/shots.txt"
    window=$(find_window "Kestrova shell demo")
    xdotool windowfocus --sync "$window" || true
    # A click beside the button gives the window the keyboard.
    xdotool mousemove --window "$window" 100 100
    sleep 0.2
    xdotool click 1
    xdotool key ctrl+alt+d
    xdotool key F11
    for _ in $(seq 100); do
      if [ -e "$work/shots/_screenshots/image1.png" ]; then break; fi
      sleep 0.1
    done
    xdotool key shift+F11
    for _ in $(seq 100); do
      if [ -e "$work/shots/_dump/imagelist.html" ]; then break; fi
      sleep 0.1
    done
    # Esc is handled after the report is written, pictures and all.
    xdotool key Escape
    wait "$pid"
    trap - EXIT
  ' || ok=1
  if [ -n "$shot" ]; then
    cp "$folder/_screenshots/image1.png" "${shot%.png}-f11.png" 2>/dev/null || true
  fi
  # The window's picture: its size, the button's grey and the backdrop's
  # dark blue in the top left corner.
  if [ "$(identify -format "%m %w x %h %[pixel:p{400,320}] %[pixel:p{10,10}]" \
    "$folder/_screenshots/image1.png" 2>/dev/null)" != "PNG 800 x 600 srgba(212,212,212,1) srgba(16,25,61,1)" ]; then
    echo "e2e: F11 wrote no picture of the window as _screenshots/image1.png" >&2
    ok=1
  fi
  if ! grep -q "^Total Image Allocation: [0-9,]* bytes<BR><TABLE" "$folder/_dump/imagelist.html" 2>/dev/null ||
    ! grep -q "<IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64>" "$folder/_dump/imagelist.html"; then
    echo "e2e: Shift+F11 wrote no image report" >&2
    ok=1
  fi
  for picture in img0000.png:PNG thumb0000.jpg:JPEG; do
    if [ "$(identify -format "%m" "$folder/_dump/${picture%%:*}" 2>/dev/null)" != "${picture##*:}" ]; then
      echo "e2e: the image report has no ${picture%%:*}" >&2
      ok=1
    fi
  done
  if [ "$ok" -ne 0 ]; then
    cat "$log" >&2 2>/dev/null || true
  fi
  return "$ok"
}
screenshots_scenario || status=1

if [ "$status" -ne 0 ]; then
  cat "$out" >&2 2>/dev/null || true
fi

# Dialogs: the second button opens a modal OK / CANCEL dialog (its picture
# goes next to the screenshot, "-dialog.png"); OK closes it and reaches the
# application as button 2007.
# Clicks the middle of the open dialog's OK, placed by the "dialog 7 at X,Y
# WxH, OK at X,Y WxH" line of the demo's output $1, and waits for its
# callback. $window is the demo's window.
press_dialog_ok() {
  local ok x y
  ok=$(grep -m 1 "^dialog 7 at " "$1")
  ok=${ok##*OK at }
  x=${ok%%,*}
  ok=${ok#*,}
  y=${ok%% *}
  ok=${ok#* }
  xdotool mousemove --window "$window" $((x + ${ok%x*} / 2)) $((y + ${ok#*x} / 2))
  sleep 0.2
  xdotool click 1
  wait_for "^button clicked 2007 at update [0-9]*$" "$1"
}

dialogs_scenario() {
  dialog_shot=${shot:+${shot%.png}-dialog.png}
  export dialog_shot
  local out="$work/dialog.txt"
  run_on_xvfb 40 "$(declare -f press_dialog_ok)"'
    start_shell_demo "$work/dialog.txt" seconds=30
    wait_for "^loaded" "$work/dialog.txt"
    window=$(find_window "Kestrova shell demo")
    xdotool windowfocus --sync "$window" || true
    # The dialog button lies at (300, 380) - (500, 420).
    xdotool mousemove --window "$window" 400 400
    sleep 0.2
    xdotool click 1
    wait_for "^dialog 7 at " "$work/dialog.txt"
    sleep 0.5
    if [ -n "$dialog_shot" ]; then
      import -window root "$dialog_shot"
    fi
    press_dialog_ok "$work/dialog.txt"
    xdotool key Escape
    wait "$pid"
    trap - EXIT
  ' || status=1
  for line in "^button clicked 2 at update [0-9]*$" "^dialog 7 at 200,120 400x[0-9]*, OK at 224," \
    "^button clicked 2007 at update [0-9]*$" "^bye: 0 clicks$"; do
    if ! grep -q "$line" "$out"; then
      echo "e2e: dialogs: missing \"$line\"" >&2
      status=1
    fi
  done
  if grep -q "^button clicked 3007" "$out"; then
    echo "e2e: dialogs: OK reached the application as CANCEL" >&2
    status=1
  fi
  if [ "$status" -ne 0 ]; then
    cat "$out" >&2 2>/dev/null || true
  fi
}

dialogs_scenario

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
  # The dialog button lies at (300, 380) - (500, 420).
  xdotool mousemove --window "$window" 400 400
  sleep 0.2
  xdotool click 1
  wait_for "^dialog 7 at " "$rec"
  sleep 0.3
  press_dialog_ok "$rec"
}

# A run recorded with record=FILE, then played with play=FILE and no input,
# and played again with a jump to a second before its end typed into the
# player's box: all three print the same input lines at the same update
# counts.
demo_scenario() {
  local dmo="$work/run.dmo" rec="$work/record.txt" play="$work/play.txt" jump="$work/jump.txt"
  export dmo rec play jump
  run_on_xvfb 90 "$(declare -f demo_input press_dialog_ok)"'
    registry="$work/registry-demo"
    start_shell_demo "$rec" record="$dmo" seconds=40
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
  grep "^input \|^button clicked \|^bye: " "$rec" >"$work/record.trace" || true
  grep "^input \|^button clicked \|^bye: " "$play" >"$work/play.trace" || true
  grep "^input \|^button clicked \|^bye: " "$jump" >"$work/jump.trace" || true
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
    unset KESTROVA_NO_CRASH_REPORT
    export KESTROVA_MESSAGEBOX_ANSWERS="Send Report|Continue"
    registry="$work/registry-crash" program="$crash/shell_demo" start_shell_demo "$crash/out.txt" \
      record="$crash/run.dmo" crash=150 crashhost="$crashhost"
    code=0
    wait "$pid" || code=$?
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
