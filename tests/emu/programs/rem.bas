# A REM with keywords in it: the comment stays as typed, letters and all,
# while the same words in front of the REM become tokens.  The ROM skips a
# comment whatever it holds, so the bytes are checked in memory, where the
# program starts at PROG, 23755: line 10's record (number 10, length 17,
# the REM token EA and the comment), then line 20's with PRINT (F5) and
# the REM token in front of the plain letters of stop.
# quorvane: -n rem -a 10
#|
#|Basic: rem
#|ran
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|OK, 20:2
10 REM go to 10: print
20 PRINT "ran": REM stop
# mem: 23755 00 0A 11 00 EA 67 6F 20 74 6F 20 31 30 3A 20 70 72 69 6E 74 0D 00 14 0D 00 F5 22 72 61 6E 22 3A EA 73 74 6F 70 0D
