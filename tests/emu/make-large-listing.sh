#!/bin/sh
# Writes a listing whose program image is exactly SIZE bytes: a line that
# prints the program's length as the ROM sees it (VARS - PROG), long REM
# lines to fill it, and a last line far behind them that GO TO must find.
#
#   make-large-listing.sh SIZE > listing.bas
set -eu
size=$1
head_lines='1 PRINT "length ";PEEK 23627+256*PEEK 23628-PEEK 23635-256*PEEK 23636
2 GO TO 9999'
tail_line='9999 PRINT "last line"'
echo "$head_lines"
# The records of lines 1, 2 and 9999 take 87, 16 and 17 bytes: 4 bytes of
# line number and length, then the body, in which every number carries 6
# more bytes for its hidden form (the "-256" is one number).
left=$(( size - 87 - 16 - 17 ))
line=3
# A REM line of k characters of comment takes 4 + 1 + k + 1 bytes; the
# last one may be a bare REM of 6 bytes.
while [ "$left" -gt 0 ]; do
  if [ "$left" -ge $(( 2006 + 6 )) ] || [ "$left" -eq 2006 ]; then
    k=2000
  elif [ "$left" -gt 2006 ]; then
    k=$(( left - 12 ))
  else
    k=$(( left - 6 ))
  fi
  printf '%d REM %s\n' "$line" "$(head -c "$k" /dev/zero | tr '\0' 'x')"
  left=$(( left - k - 6 ))
  line=$(( line + 1 ))
done
echo "$tail_line"
