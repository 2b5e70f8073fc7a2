#!/bin/bash
# The full-height screen fixture on the emulated Spectrum: the PNG picture
# built by quorvane-tape into a tape behind a loader, loaded with
# LOAD "" SCREEN$, must leave in screen memory exactly the 6912 bytes that
# fixtures/full-screen.scr holds (every third, pixel row and character row;
# two colours a cell).  The loader then waits in PAUSE 0, so that no report
# is printed over the bottom rows: the run ends when its frames are spent.
#
#   emu-full-screen.sh QUORVANE_TAPE SPECCY_RUN FIXTURES tap|tzx
set -u
tape_builder=$1 run=$2 fixtures=$3 form=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo '10 LOAD "" SCREEN$: PAUSE 0' >"$work/loader.bas"
if ! "$tape_builder" -o "$work/picture.$form" "$work/loader.bas,name=picture,autostart=10" \
    "screen:$fixtures/full-screen.png,name=picture" 2>"$work/build.err"; then
  echo "quorvane-tape failed:"
  cat "$work/build.err"
  exit 1
fi

# 80 seconds of the machine: the boot, the loader and the picture (about 45
# seconds of tape), and then some.
"$run" "$work/picture.$form" --frames 4000 --dump-mem 16384 6912 >"$work/out"
status=$?
if [ $status -ne 3 ]; then
  echo "speccy-run ended with status $status, not 3 (its frames spent in PAUSE 0):"
  cat "$work/out"
  exit 1
fi
echo "mem 16384: $(od -An -v -tx1 "$fixtures/full-screen.scr" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//' | tr a-f A-F)" \
  >"$work/expected"
grep '^mem ' "$work/out" >"$work/shown"
if ! cmp -s "$work/expected" "$work/shown"; then
  echo "the screen memory differs from fixtures/full-screen.scr; the first bytes that differ:"
  tr ' ' '\n' <"$work/expected" | tail -n +3 >"$work/want"
  tr ' ' '\n' <"$work/shown" | tail -n +3 >"$work/got"
  diff "$work/want" "$work/got" | head -n 12
  exit 1
fi
