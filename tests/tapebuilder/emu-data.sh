#!/bin/bash
# Arrays on the emulated Spectrum: a loader that LOADs a numeric and a
# character array from the tape quorvane-tape built and prints them.  The
# ROM's own reading of the data blocks must give back every value: small
# integers, floating forms, a form given as bytes, rows of characters
# padded with spaces.
#
#   emu-data.sh QUORVANE_TAPE QUORVANE_RUN ROM opense|genuine tap|tzx
set -u
tape_builder=$1 run=$2 rom=$3 kind=$4 form=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/loader.bas" <<'BAS'
10 LOAD "" DATA n(): LOAD "" DATA t$()
20 PRINT n(1,1);" ";n(1,2);" ";n(1,3): PRINT n(2,1);" ";n(2,2);" ";n(2,3)
30 PRINT t$(1);"/";t$(2);"/"
BAS
printf '1 -2.5 70000\n0.5 [81 00 00 00 00] 1e-3\n' >"$work/n.txt"
printf 'HELLO\nWORLD!\n' >"$work/t.txt"
if ! "$tape_builder" -o "$work/data.$form" "$work/loader.bas,name=loader,autostart=10" \
    "data:$work/n.txt,name=numbers,var=n(2,3)" "data:$work/t.txt,name=text,var=t\$()" 2>"$work/build.err"; then
  echo "quorvane-tape failed:"
  cat "$work/build.err"
  exit 1
fi

# The ROM names each block as it finds it, then the program prints.
cat >"$work/expected" <<'SCREEN'

Basic: loader

Numeric array: numbers

String array: text
1 -2.5 70000
0.5 1 .001
HELLO /WORLD!/














OK, 30:1
SCREEN
"$run" --rom "$rom" --text "$work/data.$form" >"$work/screen" 2>"$work/report"
status=$?
if [ $status -ne 0 ]; then
  echo "quorvane-run ended with status $status: $(cat "$work/report"); the screen:"
  cat "$work/screen"
  exit 1
fi
exec bash "$(dirname "$0")/../emu/compare-screen.sh" "$kind" "$work/expected" "$work/screen" "$(head -n 1 "$work/report")"
