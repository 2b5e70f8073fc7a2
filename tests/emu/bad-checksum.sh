#!/bin/bash
# The harness must not load what a Spectrum would not: a tape whose data
# block checksum is wrong ends in "Loading error", and one whose header
# checksum is wrong is passed over while the ROM goes on looking for a
# header, so nothing loads at all.
#
#   bad-checksum.sh QUORVANE SPECCY_RUN
set -u
quorvane=$1 run=$2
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

screen=$("$run" "$work/good.tap")
grep -q '^loaded$' <<<"$screen" || { echo "the intact tape does not run:"; echo "$screen"; fail=1; }

# The TAP's last byte is the data block's checksum.
flip -1 >"$work/data.tap"
screen=$("$run" "$work/data.tap")
if ! grep -q '^Loading error, 0:1$' <<<"$screen" || grep -q '^loaded$' <<<"$screen"; then
  echo "a bad data checksum did not give a loading error:"; echo "$screen"; fail=1
fi

# Byte 20 is the header block's checksum.
flip 20 >"$work/header.tap"
screen=$("$run" "$work/header.tap" --frames 2000 2>/dev/null)
status=$?
if [ $status -ne 3 ] || grep -q 'Basic:\|loaded' <<<"$screen"; then
  echo "a bad header checksum was not passed over (status $status):"; echo "$screen"; fail=1
fi
exit $fail
