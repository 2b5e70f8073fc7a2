# BIN literals in binary and in hexadecimal.
# quorvane: -n bin -a 10
#|
#|Basic: bin
#|5 0 255 10
#|65535 65536
#|31 65535 7
#|165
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
#|OK, 40:2
10 PRINT BIN 101;" ";BIN 0;" ";BIN 11111111;" ";BIN1010
20 PRINT BIN 1111111111111111;" ";BIN 10000000000000000
30 PRINT BIN 0x1F;" ";BIN 0xffff;" ";BIN   110+1
40 POKE 23300,BIN 10100101: PRINT PEEK 23300
