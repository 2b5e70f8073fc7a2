#!/bin/bash
# A whole release on the emulated Spectrum: a BASIC loader, a loading screen
# made from a PNG picture and a few bytes of machine code, built into one
# tape by quorvane-tape, loaded with LOAD "" and run.  The screen memory
# must hold the picture with the attributes worked out by hand below, and
# the border must show the colour that the code sets.  As a WAV the tape is
# sound, which the ROM's loader reads edge by edge as from a cassette, in
# the time a cassette takes.
#
#   emu-loader.sh QUORVANE_TAPE QUORVANE_RUN ROM PICTURE tap|tzx|wav
set -u
tape_builder=$1 run=$2 rom=$3 picture=$4 form=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo '10 LOAD "" SCREEN$: LOAD "" CODE: RANDOMIZE USR 32768' >"$work/loader.bas"
# LD A,2 : OUT (254),A   the border red
# LD A,16 : LD (23624),A  BORDCR, PAPER 2 in the lower screen, which the
#                         ROM puts back on the border after the report
# RET
printf '\x3E\x02\xD3\xFE\x3E\x10\x32\x48\x5C\xC9' >"$work/border.bin"

if ! "$tape_builder" -o "$work/game.$form" "$work/loader.bas,name=game,autostart=10" \
    "screen:$picture,name=picture" "code:$work/border.bin,at=32768,name=border" 2>"$work/build.err"; then
  echo "quorvane-tape failed:"
  cat "$work/build.err"
  exit 1
fi

# The picture is 24x16 pixels, three cells by two at the top left:
#   red | white halves            INK 2 PAPER 7            3A
#   BRIGHT blue, yellow diagonal  BRIGHT 1 INK 1 PAPER 6   71
#   black over green and cyan     INK 0 PAPER 4, cyan taken as green  20
#   a magenta not quite the Spectrum's  INK 0 PAPER 3      18
#   black                         INK 0 PAPER 7, all ink   38
#   black over BRIGHT white       BRIGHT 1 INK 0 PAPER 7   78
# Every other cell is as after CLS, INK 0 PAPER 7.
cells() { printf '%s' "$1"; printf ' %s' $(printf "$2 %.0s" $(seq "$3")); }
{
  echo "mem 22528: $(cells '3A 71 20' 38 29) $(cells '18 38 78' 38 29)"
  echo "mem 22592: $(cells 38 38 639)"
  # The eight pixel lines of character row 0, then those of row 1.
  row0=('F0 7F FF' 'F0 BF FF' 'F0 DF FF' 'F0 EF FF' 'F0 F7 00' 'F0 FB 00' 'F0 FD 00' 'F0 FE 00')
  row1=('00 FF FF' '00 FF FF' '00 FF FF' '00 FF FF' '00 FF 00' '00 FF 00' '00 FF 00' '00 FF 00')
  for line in 0 1 2 3 4 5 6 7; do echo "mem $((16384 + 256 * line)): $(cells "${row0[line]}" 00 29)"; done
  for line in 0 1 2 3 4 5 6 7; do echo "mem $((16416 + 256 * line)): $(cells "${row1[line]}" 00 29)"; done
  echo "border 2"
} >"$work/expected"

# The machine as it ended, as a .sna file: a 27-byte header whose last
# byte is the border colour, then the 48K of RAM from 16384 on.
"$run" --rom "$rom" --seconds 120 --snapshot "$work/end.sna" "$work/game.$form" 2>"$work/report"
status=$?
if [ $status -ne 0 ]; then
  echo "quorvane-run ended with status $status:"
  cat "$work/report"
  exit 1
fi
# The program must have run to its end: the report of line 10, statement 3.
if ! grep -q '^0 OK, 10:3$' "$work/report"; then
  echo "the loader did not run to its end:"
  cat "$work/report"
  exit 1
fi
mem() { echo "mem $1: $(od -An -tx1 -v -j $((27 + $1 - 16384)) -N "$2" "$work/end.sna" | xargs | tr a-f A-F)"; }
{
  mem 22528 64
  mem 22592 640
  for line in 0 1 2 3 4 5 6 7; do mem $((16384 + 256 * line)) 32; done
  for line in 0 1 2 3 4 5 6 7; do mem $((16416 + 256 * line)) 32; done
  echo "border $(od -An -tu1 -j 26 -N 1 "$work/end.sna" | xargs)"
} >"$work/shown"
if ! diff -u "$work/expected" "$work/shown"; then
  echo "the screen or the border differs from the expected (- expected, + shown)"
  exit 1
fi
