# User-defined graphics and block graphics.  The screen reader shows a UDG
# cell as quorvane's escape (\a) when it matches the UDG area and not a
# character, and block graphics as their escapes (\::); the empty block
# reads as the space it looks like.  UDG a is redrawn
# as stripes; UDG b keeps its default shape, a copy of the letter B.
# quorvane: -n graphics -a 10
#|\aBU\::\ '\' \.: \.'\*
#|144 145 164 128 143
#|129 142 127 65C
#|B\*2 65368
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
#|OK, 60:1
10 CLS
20 FOR i=0 TO 7: POKE USR "a"+i,BIN 10101010: NEXT i
30 PRINT "\a\b\u";"\::\ '\' \.:\  \.'";"\*"
40 PRINT CODE "\a";" ";CODE "\b";" ";CODE "\u";" ";CODE "\  ";" ";CODE "\::"
50 PRINT CODE "\ '";" ";CODE "\:.";" ";CODE "\*";" ";CODE "\{65}\{h42}";"\{67}"
60 PRINT SCREEN$ (0,1);SCREEN$ (0,9);SCREEN$ (2,1);" ";USR "a"
# mem: 65368 AA AA AA AA AA AA AA AA
