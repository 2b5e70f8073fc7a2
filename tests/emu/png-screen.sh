#!/bin/bash
# The PNG of the screen: a PNG signature and an RGB image of the paper with
# its border, 320 x 256 Spectrum pixels drawn 2 x 2.  This is how the
# screen shot of the shipped example is made:
#   quorvane -n hello -a 10 -o hello.tap examples/hello.bas
#   quorvane-run --png docs/example-screen.png hello.tap
#
#   png-screen.sh QUORVANE QUORVANE_RUN
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '10 PRINT "png"' >"$work/p.bas"
"$1" -a 10 -o "$work/p.tap" "$work/p.bas" 2>/dev/null || { echo "quorvane failed"; exit 1; }
"$2" --png "$work/screen.png" "$work/p.tap" 2>/dev/null || { echo "quorvane-run failed"; exit 1; }
# Signature (8 bytes), IHDR length and type (8), width and height (8),
# bit depth 8 and colour type 2, RGB.
got=$(od -An -tx1 -N26 "$work/screen.png" | tr -d ' \n')
want=89504e470d0a1a0a0000000d4948445200000280000002000802
if [ "$got" != "$want" ]; then
  echo "not the PNG expected: $got"
  exit 1
fi
