#!/usr/bin/env bash
# Starts the game on a virtual X server several times and prints, for each
# start-up mark it writes, the median time since exec and the median count
# of page faults, then the load average. The aim: first picture under 0.25 s.
#   scripts/game_startup_timing.sh [kestrova] [runs]
# Run it from anywhere; the game finds its data beside the program. Exits 1
# when the game did not reach its first picture or missed the aim.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game=$(realpath "${1:-$root/build/release/kestrova}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export game work

for run in $(seq "$runs"); do
  rm -rf "$work/registry" "$work/home"
  mkdir -p "$work/home"
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24 -noreset" bash -c '
    unset SDL_VIDEODRIVER
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} KESTROVA_REGISTRY="$work/registry"
    export KESTROVA_NO_CRASH_REPORT=1 KESTROVA_MESSAGEBOX=stderr XDG_RUNTIME_DIR="$work/home"
    KESTROVA_STARTUP_TRACE=$(date +%s.%N) timeout 4 "$game" 2>&1 >/dev/null | grep "^startup: " || true
  ' >"$work/run$run.txt"
done

cat "$work"/run*.txt | python3 -c '
import re, statistics, sys
runs = int(sys.argv[1])
marks = {}
for line in sys.stdin:
    m = re.match(r"startup: ([0-9.]+) ms (.*) \(([0-9]+) page faults\)", line)
    if m:
        marks.setdefault(m.group(2), []).append((float(m.group(1)), int(m.group(3))))
for what, seen in sorted(marks.items(), key=lambda kv: statistics.median(t for t, _ in kv[1])):
    print("%-32s %8.1f ms %6d faults  (%d of %d runs)" % (what, statistics.median(t for t, _ in seen),
          statistics.median(f for _, f in seen), len(seen), runs))
first = marks.get("first picture", [])
if len(first) < runs:
    print("game_startup_timing: the first picture was missed in %d of %d runs" % (runs - len(first), runs))
    sys.exit(1)
if statistics.median(t for t, _ in first) >= 250.0:
    print("game_startup_timing: first picture at or after 0.25 s")
    sys.exit(1)
' "$runs" || status=$?
echo "load average: $(cut -d" " -f1-3 /proc/loadavg)"
exit "${status:-0}"
