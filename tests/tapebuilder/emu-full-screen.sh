#!/bin/bash
# The full-height screen fixture on the emulated Spectrum: the PNG picture
# built by quorvane-tape into a tape behind a loader, loaded with
# LOAD "" SCREEN$, must leave in screen memory exactly the 6912 bytes that
# fixtures/full-screen.scr holds (every third, pixel row and character row;
# two colours a cell).  The loader then waits in PAUSE 0, so that no report
# is printed over the bottom rows: the run ends waiting for a key (status 4).
#
#   emu-full-screen.sh QUORVANE_TAPE QUORVANE_RUN ROM FIXTURES tap|tzx
set -u
tape_builder=$1 run=$2 rom=$3 fixtures=$4 form=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo '10 LOAD "" SCREEN$: PAUSE 0' >"$work/loader.bas"
if ! "$tape_builder" -o "$work/picture.$form" "$work/loader.bas,name=picture,autostart=10" \
    "screen:$fixtures/full-screen.png,name=picture" 2>"$work/build.err"; then
  echo "quorvane-tape failed:"
  cat "$work/build.err"
  exit 1
fi

"$run" --rom "$rom" --scr "$work/shown.scr" "$work/picture.$form" 2>"$work/report"
status=$?
if [ $status -ne 4 ] || [ "$(cat "$work/report")" != "waiting for a key at PAUSE 0, line 10" ]; then
  echo "quorvane-run ended with status $status, not waiting in PAUSE 0: $(cat "$work/report")"
  exit 1
fi
if ! cmp -s "$fixtures/full-screen.scr" "$work/shown.scr"; then
  echo "the screen memory differs from fixtures/full-screen.scr; the first bytes that differ (offset, want, got):"
  cmp -l "$fixtures/full-screen.scr" "$work/shown.scr" | head -n 12
  exit 1
fi
