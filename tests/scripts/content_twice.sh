#!/usr/bin/env bash
# Makes the game's data twice from scratch, as the build does, and compares
# both runs with each other and with the build's own data, byte for byte:
#   content_twice.sh <content> <build folder> <gen_fonts> <gen_audio> <ogg_encode> <gen_art> <krvpak>
set -euo pipefail
content=$1 build=$2 gen_fonts=$3 gen_audio=$4 ogg_encode=$5 gen_art=$6 krvpak=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_data() {
  local root=$1
  mkdir -p "$root"
  cp -r "$content" "$root/data"
  "$gen_fonts" "$root/data"
  "$gen_audio" "$root/data" "$ogg_encode"
  "$gen_art" "$root/data" "$root/embed"
  "$krvpak" build "$root/krv.pak" "$root" "@$build/krv.lst" >/dev/null
}

make_data "$work/one" &
first=$!
make_data "$work/two"
wait "$first"

status=0
# Every file of both runs, and of the build, under the same relative names.
compare() {
  local left=$1 right=$2
  if ! diff -r -q "$left" "$right"; then
    echo "content_twice: $left and $right differ" >&2
    status=1
  fi
}
compare "$work/one" "$work/two"
# The build's folder may hold files of older builds: only the packed names count.
while IFS= read -r name; do
  file=${name//\\//}
  cmp "$work/one/$file" "$build/$file" || status=1
done <"$build/krv.lst"
cmp "$work/one/krv.pak" "$build/krv.pak" || status=1
for picture in loading.tga icon.tga; do
  cmp "$work/one/embed/$picture" "$build/embed/$picture" || status=1
done
count=$(find "$work/one/data" -type f | wc -l)
if [ "$count" -ne 58 ]; then
  echo "content_twice: $count files made, not 58" >&2
  status=1
fi
exit "$status"
