#!/bin/bash
# The largest program image quorvane writes, 49151 bytes, through the
# same reader checks as every other listing.  No 48K Spectrum has room to
# load it, but the readers take it as it is.
#
#   check-largest.sh QUORVANE
set -u
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "# quorvane: -n largest -a 1"
  "$here/../emu/make-large-listing.sh" 49151
} >"$work/largest.bas"
status=0
bash "$here/check-tapes.sh" "$1" "$work/largest.bas" || status=1
bash "$here/check-listing.sh" "$1" "$work/largest.bas" || status=1
exit $status
