# Helpers of the end-to-end tests. The test script sources this file and
# calls run_on_xvfb; the script run on the server has the other helpers.

E2E_LIB=$(realpath "${BASH_SOURCE[0]}")
export E2E_LIB
# Faults stay the sanitizers' to report; the crash scenario turns the handler on.
export KESTROVA_NO_CRASH_REPORT=1

# run_on_xvfb <seconds> <script>: runs the script under bash on a virtual X
# server of its own, with these helpers and `set -euo pipefail`.
run_on_xvfb() {
  # xvfb-run -a takes the first free display from its start number: each run
  # starts somewhere of its own, so two suites at once do not share a server.
  # -noreset: the server otherwise resets whenever its last client leaves (an
  # xdotool call, the first program), and a program connecting in that moment
  # ran on with no window on the server (one run in four on a single core).
  timeout "$1" xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24 -noreset" \
    bash -c "set -euo pipefail; source \"\$E2E_LIB\"; $2"
}

# wait_for <pattern> <file> [seconds]: until a line of the file matches.
wait_for() {
  local end=$((SECONDS + ${3:-20}))
  until grep -q "$1" "$2"; do
    if [ "$SECONDS" -ge "$end" ]; then
      echo "e2e: no \"$1\" in $2" >&2
      return 1
    fi
    sleep 0.05
  done
}

# find_window <name pattern> [any]: the id of the first shown window of that
# name (with "any", a window still hidden counts too). A search can fail with
# BadWindow when a window vanishes while it is read (SDL makes and drops
# helper windows at start-up): it asks again. When $pid is set and that
# process has ended, it stops waiting.
find_window() {
  local only=--onlyvisible found end=$((SECONDS + 20))
  if [ "${2:-}" = any ]; then only=; fi
  while [ "$SECONDS" -lt "$end" ]; do
    found=$(xdotool search $only --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "e2e: the program ended before its window \"$1\" showed" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "e2e: no window \"$1\"" >&2
  return 1
}

# start_shell_demo <output file> [parameters...]: starts $program (else
# $demo) on the server in $work, its pid in $pid, killed should the script
# stop early. Settings ($registry, else $work/registry) and the
# single-instance lock of its own: a demo the user runs meanwhile is left
# alone.
start_shell_demo() {
  local out=$1
  shift
  unset SDL_VIDEODRIVER
  export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="${registry:-$work/registry}" KESTROVA_MESSAGEBOX=stderr
  export XDG_RUNTIME_DIR="$work"
  cd "$work"
  "${program:-$demo}" "$@" >"$out" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
}

# True once the tree's 3D test is a real one, not the stand-in whose verdict
# is always "no Direct3D device on this system": from then on a 3D check
# that finds 3D off fails rather than being skipped.
tree_has_3d() {
  local tester
  tester="$(dirname "$E2E_LIB")/../../framework/display/D3DTester.cpp"
  [ -f "$tester" ] && ! grep -q '"no Direct3D device on this system"' "$tester"
}

# What a test returns when all it could check passed but 3D was not there
# to check: ctest shows it as skipped (SKIP_RETURN_CODE).
E2E_SKIPPED=77
