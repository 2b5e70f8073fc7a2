#!/bin/bash
# The largest program that a 48K Spectrum with this ROM loads and runs:
# RAM ends at 65535, the UDGs sit above RAMTOP (65367), the program starts
# at PROG (23755) behind the screen and the system variables, and LOAD wants
# its margin for the stack and the workspace below RAMTOP.  That leaves
# 41475 bytes; one more and LOAD reports "Out of memory".  (The converter's
# own limit, 49151 bytes, is more than any 48K machine can hold.)
#
tzx|tzx
set -u
here=$(dirname "$0")
size=41475
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "# quorvane: -n largest"
  echo "# type: run"
  echo "#|length $size"
  echo "#|last line"
  for _ in $(seq 21); do echo "#|"; done
  echo "#|OK, 9999:1"
  "$here/make-large-listing.sh" "$size"
} >"$work/largest.bas"
exec bash "$here/run-program.sh" "$1" "$2" "$3" "$4" "$work/largest.bas" "$5"
