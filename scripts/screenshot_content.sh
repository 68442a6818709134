#!/usr/bin/env bash
# Starts the content viewer once per page on a virtual X server and writes a
# screenshot of each page: <out folder>/<page>.png.
#   scripts/screenshot_content.sh <out folder> [build folder]
# The build folder defaults to build/release. The viewer reads the data
# folder beside it (<build>/data, with <build>/krv.pak when there is one);
# KESTROVA_CONTENT_DATA names another data folder. KESTROVA_CONTENT_PAGES
# (blank-separated) takes only those pages.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ $# -lt 1 ]; then
  echo "usage: $0 <out folder> [build folder]" >&2
  exit 2
fi
out=$(realpath -m "$1")
build=$(realpath -m "${2:-$root/build/release}")
viewer="$build/contentview"
data=$(realpath -m "${KESTROVA_CONTENT_DATA:-$build/data}")
if [ ! -x "$viewer" ]; then
  echo "screenshot: $viewer is missing; build first" >&2
  exit 1
fi
if [ ! -d "$data" ]; then
  echo "screenshot: no data folder at $data" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/run"
ln -s "$data" "$work/run/data"
if [ -z "${KESTROVA_CONTENT_DATA:-}" ] && [ -f "$build/krv.pak" ]; then
  ln -s "$build/krv.pak" "$work/run/krv.pak"
fi
pages=${KESTROVA_CONTENT_PAGES:-$("$viewer" --pages)}
export work out viewer pages

source "$root/tests/e2e/e2e_lib.sh"
run_on_xvfb $((60 + 15 * $(wc -w <<<"$pages"))) '
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
  export KESTROVA_PRESENTER=sdl KESTROVA_REGISTRY="$work/registry" KESTROVA_MESSAGEBOX=stderr
  export XDG_RUNTIME_DIR="$work"
  failed=0
  for page in $pages; do
    "$viewer" "page=$page" "folder=$work/run" >"$work/$page.log" 2>&1 &
    pid=$!
    if window=$(find_window "contentview - $page\$"); then
      # Let the fade-in end and the effects run a while.
      sleep 2
      import -window "$window" "$out/$page.png"
      echo "screenshot: $out/$page.png"
    else
      failed=1
      echo "screenshot: no window for $page; its output:" >&2
      cat "$work/$page.log" >&2
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
  done
  exit "$failed"
'
