#!/bin/bash
# The largest program that LOAD "" takes below the default RAMTOP, where
# quorvane-check's warning of a program too big to load begins: a program
# of 41476 bytes loads and checks clean, one of 41477 stops LOAD with
# 4 Out of memory and is warned of.  The CLEAR that the warning names makes
# room: a loader's CLEAR 65368 lets 41477 bytes load, and CLEAR 65535, the
# highest RAMTOP, 41644 but not 41645, of which the warning says that no
# CLEAR helps.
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

# Loaded by a loader that moves RAMTOP first: a report other than 4 Out of
# memory behind the LOAD means the program came in (the loader's line then
# goes on in the program loaded).
for case in "65368 41477 in CLEAR 65368" "65535 41644 in CLEAR 65535" "65535 41645 out no CLEAR"; do
  read -r ramtop size fate advice <<<"$case"
  printf '10 CLEAR %s: LOAD ""\n' "$ramtop" >"$work/loader.bas"
  "$quorvane" -t 1 -a 10 -o "$work/loader.tap" "$work/loader.bas" >/dev/null 2>&1 || exit 1
  bash "$here/make-large-listing.sh" "$size" >"$work/p.bas"
  "$quorvane" -t 1 -o "$work/p.tap" "$work/p.bas" >/dev/null 2>&1 || exit 1
  cat "$work/loader.tap" "$work/p.tap" >"$work/both.tap"
  report=$("$run" --rom "$rom" "$work/both.tap" 2>&1 </dev/null | head -n 1)
  case $report in '4 Out of memory, 10:2') got=out ;; *', 10:2') got=in ;; *) got="'$report'" ;; esac
  if [ "$got" != "$fate" ]; then
    echo "CLEAR $ramtop and $size bytes: expected the program $fate, the ROM says \"$report\""
    failed=1
  fi
  if ! "$check" "$work/p.bas" 2>&1 | grep -q "; $advice"; then
    echo "$size bytes: quorvane-check does not advise \"$advice\""
    failed=1
  fi
done
exit $failed
