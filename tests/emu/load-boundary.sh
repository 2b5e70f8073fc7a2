#!/bin/bash
# The largest program that LOAD "" takes below the default RAMTOP, where
# quorvane-check's warning of a program too big to load begins: a program
# of 41476 bytes loads and checks clean, one of 41477 stops LOAD with
# 4 Out of memory and is warned of.
#
#   load-boundary.sh QUORVANE QUORVANE_RUN QUORVANE_CHECK ROM
set -u
quorvane=$1 run=$2 check=$3 rom=$4
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for case in "41476 0 OK, 0:1" "41477 4 Out of memory, 0:1"; do
  size=${case%% *} expected=${case#* }
  bash "$here/make-large-listing.sh" "$size" >"$work/p.bas"
  "$quorvane" -t 1 -o "$work/p.tap" "$work/p.bas" >/dev/null 2>&1 || exit 1
  report=$("$run" --rom "$rom" "$work/p.tap" 2>&1 </dev/null | head -n 1)
  if [ "$report" != "$expected" ]; then
    echo "$size bytes: expected \"$expected\" from LOAD, the ROM says \"$report\""
    failed=1
  fi
  warned=$("$check" "$work/p.bas" 2>&1 | grep -c "4 Out of memory")
  if [ "$size" = 41476 ] && [ "$warned" != 0 ]; then
    echo "$size bytes load, but quorvane-check warns"
    failed=1
  fi
  if [ "$size" = 41477 ] && [ "$warned" = 0 ]; then
    echo "$size bytes do not load, but quorvane-check does not warn"
    failed=1
  fi
done
exit $failed
