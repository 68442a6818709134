#!/usr/bin/env bash
# Fails when a program that links the platform (and so Tremor) also links
# libvorbis or libsndfile, whose vorbis_* symbols clash with Tremor's: by a
# library it needs itself, or by libvorbis's encoder built in. The system's
# sound server library may still bring libvorbis in behind SDL; then Tremor
# must come first in the load order, so every vorbis_* call finds Tremor's.
#   check_no_vorbis.sh PROGRAM...
set -euo pipefail
clashing='lib(vorbis|vorbisenc|vorbisfile|sndfile)\.so'
status=0
for program in "$@"; do
  if readelf -d "$program" | grep NEEDED | grep -Eq "$clashing"; then
    echo "$program: links libvorbis or libsndfile" >&2
    status=1
  fi
  if nm "$program" 2>/dev/null | grep -Eq ' [TtWw] vorbis_analysis(_init)?$'; then
    echo "$program: has libvorbis's encoder built in" >&2
    status=1
  fi
  order=$(ldd "$program" | grep -Eo 'lib(vorbisidec|vorbis)\.so' || true)
  if grep -q vorbisidec <<<"$order" && [ "$(head -n 1 <<<"$order")" != "libvorbisidec.so" ]; then
    echo "$program: libvorbis is loaded before Tremor" >&2
    status=1
  fi
done
exit "$status"
