#!/usr/bin/env bash
# Sets up, builds with the sanitizers and runs every test.
#   scripts/test.sh [--tsan] [ctest arguments...]
# Without --tsan: AddressSanitizer and UndefinedBehaviorSanitizer in
# build/test, then (with no ctest arguments) the fuzz smoke; with it:
# ThreadSanitizer in build/tsan.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

mode=test
ctest_args=()
for arg in "$@"; do
  if [ "$arg" = --tsan ]; then
    mode=tsan
  else
    ctest_args+=("$arg")
  fi
done

export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
# Faults stay the sanitizers' to report; the crash tests install the handler.
export KESTROVA_NO_CRASH_REPORT=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Races inside the system's own libraries (Mesa's software GL under Xvfb) are
# suppressed by library in scripts/tsan.supp.
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$root/scripts/tsan.supp:second_deadlock_stack=1}

bash "$root/scripts/setup.sh" "$mode"
python3 "$root/scripts/check_layers.py" "$root"
ctest --test-dir "$root/build/$mode" --output-on-failure -j "$(nproc)" "${ctest_args[@]}"
# The whole suite also gives every fuzz target a short run (clang, build/fuzz).
if [ "$mode" = test ] && [ ${#ctest_args[@]} -eq 0 ]; then
  bash "$root/scripts/fuzz.sh" --smoke
fi
