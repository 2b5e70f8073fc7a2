#!/bin/bash
# speccy-edit itself: what it prints for a few lines.
# The error cursor must be counted in typed bytes past the hidden forms
# that the syntax pass has already put behind numbers and DEF FN
# parameters, and a line that the ROM takes comes back with those forms
# (a DEF FN slot holds whatever was in memory before: the ROM does not
# clear it).
#
#   edit-harness.sh SPECCY_EDIT ROM genuine|opense
set -u
edit=$1 rom=$2 kind=$3

# Line 10000 is refused with the cursor behind its number; OpenSE takes it.
line10000='err 0 C'
[ "$kind" = opense ] && line10000='ok F5310E00000100000D'

expected="ok F5310E00000100000D
err 3 C
ok CE6128780E7924293D782C79240E3D780D8024293D780D
err 8 C
ok F5310E00000100003A0D
err 5 C
$line10000
bad
bad
bad"
# 10 PRINT 1; 10 PRINT 1+ (lower case and spaces in the hex); 10 DEF FN
# a(x,y$)=x; 10 DEF FN a(x)=x OR; 10 PRINT 1: ; 10 PRINT 1+2+; line 10000;
# no line number; an empty line; not hex.
got=$(printf '%s\n' 3130F531 '3130f5 31 2b' 3130CE6128782C7924293D78 3130CE612878293D78C5 3130F5313A 3130F5312B322B \
  3130303030F531 30F531 '' 3130F5G1 | "$edit" --rom "$rom")
if [ "$got" != "$expected" ]; then
  diff -u <(echo "$expected") <(echo "$got")
  exit 1
fi
