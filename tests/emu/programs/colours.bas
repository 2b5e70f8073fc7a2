# Colour escapes in strings and the resets behind them.  The attribute
# byte of a cell is FLASH*128+BRIGHT*64+PAPER*8+INK; 56 is PAPER 7, INK 0.
# INVERSE shows in the pixels: the top pixel line of x is blank, so it is
# ink only where the cell is inverted, and the screen reads it as \|x\|.
# A doubled quote inside a string closes and reopens it, so the colours
# are reset in front of it.
# quorvane: -n colours -a 10
#|\|x\|yzw
#|\|a\|bcde
#|c"de
#|10 56 7 56
#|10010
#|60 61 56
#|58 56 56 56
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
#|OK, 80:1
10 CLS
20 PRINT "\#2\1\|x";"y";"\0\#7z";"w"
30 PRINT "\|a\|b";"\#4c\#5d";"e"
40 PRINT "\#2c""d\#3";"e"
50 PRINT ATTR (0,0);" ";ATTR (0,1);" ";ATTR (0,2);" ";ATTR (0,3)
60 PRINT POINT (0,175);POINT (8,175);POINT (16,175);POINT (0,167);POINT (8,167)
70 PRINT ATTR (1,2);" ";ATTR (1,3);" ";ATTR (1,4)
80 PRINT ATTR (2,0);" ";ATTR (2,1);" ";ATTR (2,2);" ";ATTR (2,3)
# mem: 22528 0A 38 07 38
