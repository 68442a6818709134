#!/usr/bin/env bash
# Runs the shell demo on a virtual X server several times and reports the
# medians of its time to the first picture, its resident memory (peak) and
# the time one picture takes to present, against the aims: first picture
# under 0.25 s, resident under 40 MiB, present under 0.5 ms.
#   scripts/present_timing.sh [shell_demo] [window|fullscreen] [runs]
# The environment passes through, so SDL_FRAMEBUFFER_ACCELERATION=1 or
# KESTROVA_PRESENT_PATH=... measure the other ways of presenting. Exits 1
# when the demo did not run or an aim is missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
demo=$(realpath "${1:-$root/build/release/shell_demo}")
mode=${2:-window}
runs=${3:-5}
case "$mode" in
  window) fullscreen=0 ;;
  fullscreen) fullscreen=1 ;;
  *)
    echo "usage: $0 [shell_demo] [window|fullscreen] [runs]" >&2
    exit 2
    ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export demo work fullscreen

# One run: the start time, the peak resident memory seen while it runs and
# the demo's own present line, on one line: "<start> <kib> <present line>".
one_run() {
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24 -noreset" bash -c '
    set -euo pipefail
    unset SDL_VIDEODRIVER
    # The sound device is not what is measured: no waiting for one.
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="$work/registry" KESTROVA_MESSAGEBOX=stderr
    export KESTROVA_NO_CRASH_REPORT=1 XDG_RUNTIME_DIR="$work"
    cd "$work"
    start=$(date +%s.%N)
    "$demo" seconds=3 fullscreen=$fullscreen presenttime=1 >"$work/out.txt" 2>&1 &
    pid=$!
    peak=0
    while kill -0 "$pid" 2>/dev/null; do
      kib=$(awk "/^VmHWM:/ { print \$2 }" "/proc/$pid/status" 2>/dev/null || true)
      if [ -n "$kib" ]; then peak=$kib; fi
      sleep 0.05
    done
    wait "$pid"
    echo "$start $peak $(grep "^present: " "$work/out.txt")"
  '
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: >"$work/runs.txt"
for run in $(seq "$runs"); do
  if ! line=$(one_run) || ! [[ "$line" =~ ^([0-9.]+)\ ([0-9]+)\ present:\ ([0-9]+)\ pictures,\ median\ ([0-9.]+)\ ms,\ first\ at\ ([0-9.]+)$ ]]; then
    echo "present_timing: run $run gave no present line" >&2
    cat "$work/out.txt" >&2 2>/dev/null || true
    exit 1
  fi
  first=$(awk -v a="${BASH_REMATCH[1]}" -v b="${BASH_REMATCH[5]}" 'BEGIN { printf "%.3f", b - a }')
  mib=$(awk -v k="${BASH_REMATCH[2]}" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "run $run: first picture $first s, resident $mib MiB, present ${BASH_REMATCH[4]} ms (${BASH_REMATCH[3]} pictures)"
  echo "$first $mib ${BASH_REMATCH[4]}" >>"$work/runs.txt"
done

first=$(cut -d' ' -f1 "$work/runs.txt" | median)
mib=$(cut -d' ' -f2 "$work/runs.txt" | median)
present=$(cut -d' ' -f3 "$work/runs.txt" | median)
verdict() {
  if awk -v v="$1" -v aim="$2" 'BEGIN { exit !(v < aim) }'; then
    echo "ok"
  else
    echo "OVER the aim of $2"
  fi
}
summary="$mode, median of $runs: first picture $first s ($(verdict "$first" 0.25)), resident $mib MiB ($(verdict "$mib" 40)), present $present ms ($(verdict "$present" 0.5))"
echo "$summary"
case "$summary" in
  *OVER*) exit 1 ;;
esac
