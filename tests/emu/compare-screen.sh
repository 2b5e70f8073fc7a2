#!/bin/bash
# The one way the emulator tests compare a screen: what quorvane-run --text
# showed, every row with its trailing spaces cut and the empty rows at the
# bottom left out, against the rows expected as OpenSE BASIC shows them.
# On the genuine ROM the expected rows are first put in its words: it names
# what it finds on tape "Program: ", "Number array: ", "Character array: "
# and "Bytes: " where OpenSE says "Basic: ", "Numeric array: ", "String
# array: " and "Code: ", and prints a report with its code in front ("0 OK,
# 30:1" for "OK, 30:1"), as quorvane-run's report line has it.
#
#   compare-screen.sh opense|genuine EXPECTED SCREEN REPORT_LINE [EXTRA_EXPECTED EXTRA_SHOWN]
#
# The two extra files, when given, are appended to the expected and shown
# rows (memory read back, say).  Prints the differences and exits 1 when
# the screen is not the one expected.
set -u
kind=$1 expected=$2 screen=$3 report=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sed 's/ *$//' "$screen" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$work/shown"
if [ "$kind" = genuine ]; then
  sed 's/^Basic: /Program: /; s/^Numeric array: /Number array: /; s/^String array: /Character array: /; s/^Code: /Bytes: /' \
    "$expected" | while IFS= read -r row; do
    if [ -n "$row" ] && [ "${report#? }" = "$row" ]; then echo "$report"; else echo "$row"; fi
  done >"$work/expected"
else
  cp "$expected" "$work/expected"
fi
if [ $# -ge 6 ]; then
  cat "$5" >>"$work/expected"
  cat "$6" >>"$work/shown"
fi
if ! diff -u "$work/expected" "$work/shown"; then
  echo "the screen differs from the one expected on the $kind ROM (- expected, + shown)"
  exit 1
fi
