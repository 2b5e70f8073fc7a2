# Line 0 cannot be typed in (the editor would run it as a command), but a
# converted line 0 loads and runs like any other line.
# quorvane: -n zero
# type: RUN
#|line 0
#|line 1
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
#|
#|OK, 1:1
0 PRINT "line 0"
1 PRINT "line 1"
