# An auto-start line from -a: the program starts at line 20, not at its
# first line.
# quorvane: -n autostart -a 20
#|
#|Basic: autostart
#|started at 20
#|end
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
#|OK, 50:1
10 PRINT "wrong start"
20 PRINT "started at 20"
30 GO TO 50
40 PRINT "not reached"
50 PRINT "end"
