#!/bin/bash
# A tape that a Spectrum would not load does not load: a data block whose
# checksum is wrong ends in "R Tape loading error" and names the block; a
# header whose checksum is wrong is passed over while the ROM goes on
# looking for a header, until the tape has ended.  Both are exit 1: the tape is at fault.
#
#   bad-checksum.sh QUORVANE QUORVANE_RUN ROM
set -u
quorvane=$1 run=$2 rom=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
echo '10 PRINT "loaded"' >"$work/p.bas"
"$quorvane" -n checksum -a 10 -o "$work/good.tap" "$work/p.bas" 2>/dev/null || { echo "quorvane failed"; exit 1; }

# flip OFFSET: a copy of good.tap with bit 0 of the byte at OFFSET changed
# (negative offsets count from the end).
flip() {
  perl -e 'local $/; my $d = <STDIN>; my $o = $ARGV[0] < 0 ? length($d) + $ARGV[0] : $ARGV[0];
           substr($d, $o, 1) = chr(ord(substr($d, $o, 1)) ^ 1); print $d' -- "$1" <"$work/good.tap"
}

# expect NAME STATUS STDERR: runs NAME.tap and compares.
expect() {
  local got status
  # The frame at which the ROM is found waiting for more tape is its own.
  "$run" --rom "$rom" "$work/$1.tap" 2>"$work/err" >/dev/null
  status=$?
  got=$(sed 's/^still loading at frame [0-9]*,/still loading at frame F,/' "$work/err")
  if [ $status -ne "$2" ] || [ "$got" != "$3" ]; then
    echo "$1.tap: status $status, expected $2; stderr:"
    diff -u <(echo "$3") <(echo "$got")
    fail=1
  fi
}

expect good 0 '0 OK, 10:1'
# The TAP's last byte is the data block's checksum.
flip -1 >"$work/data.tap"
expect data 1 "R Tape loading error, 0:1
quorvane-run: $work/data.tap: block 1 did not load: bad checksum"
# Byte 20 is the header block's checksum.
flip 20 >"$work/header.tap"
expect header 1 "still loading at frame F, the tape at its end
quorvane-run: $work/header.tap: the tape ended after block 1 with the ROM still loading (block 0: bad checksum)"
exit $fail
