#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs them.
#   scripts/fuzz.sh [TARGET] [SECONDS]  runs TARGET (every target in turn when
#                                       none is named, or "all") for SECONDS
#                                       each (default 60); what a run learns
#                                       stays in build/fuzz/fuzz/corpus/TARGET
#   scripts/fuzz.sh --smoke             every target briefly, in parallel, as
#                                       the ctest tests of the fuzz build
#   scripts/fuzz.sh --list              the targets
# More libFuzzer options go in FUZZ_OPTIONS, e.g. FUZZ_OPTIONS="-jobs=3 -workers=3".
# A crash leaves its input as build/fuzz/fuzz/crash-TARGET-*: see DEVELOPERS.md.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/fuzz"
targets=(tga pack registry readline stringutils buffer resourcelist displayconfig wav ogg font netreply particletemplate
  interface leveltable profilestore scorereply updatereply contentfiles savedump citytable)
targets+=(demofile)
targets+=(fontdescriptor)
targets+=(httpreply)
targets+=(crashmessage)
targets+=(soundfile)
targets+=(cardlist)
targets+=(imgdiff)

# A smaller quarantine and shorter allocation traces keep runs fast; leaks and
# undefined behaviour still stop them.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=4:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export KESTROVA_NO_CRASH_REPORT=1

build_targets() {
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is missing: run scripts/setup.sh first" >&2
    exit 1
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DKESTROVA_FUZZ=ON -DKESTROVA_TESTS=OFF >/dev/null
  cmake --build "$build" --target fuzz_all
}

run_target() {
  local name=$1 seconds=$2
  local binary="$build/fuzz/fuzz_$name" corpus="$build/fuzz/corpus/$name" dict="$root/fuzz/dict/$name.dict"
  if [ ! -x "$binary" ]; then
    echo "fuzz: no target \"$name\" (try --list)" >&2
    exit 2
  fi
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$build/fuzz/crash-$name-")
  if [ -f "$dict" ]; then
    options+=(-dict="$dict")
  fi
  mkdir -p "$corpus"
  # With -jobs, libFuzzer writes its fuzz-N.log files where it runs: in the
  # build folder, not the checkout.
  # shellcheck disable=SC2086 # FUZZ_OPTIONS is a list of options
  (cd "$build/fuzz" && "$binary" "${options[@]}" ${FUZZ_OPTIONS:-} "$corpus" "$build/fuzz/seeds/$name")
}

case "${1:-all}" in
  --list)
    printf '%s\n' "${targets[@]}"
    ;;
  --smoke)
    build_targets
    ctest --test-dir "$build" -L fuzz --output-on-failure -j "${#targets[@]}"
    ;;
  all)
    build_targets
    for name in "${targets[@]}"; do
      run_target "$name" "${2:-60}"
    done
    ;;
  *)
    build_targets
    run_target "$1" "${2:-60}"
    ;;
esac
