# Subroutines that the behaviour test moves to the end of the program: a
# jump into the middle of the lines moved, their own jump out, and a jump
# to a missing line.
# quorvane: -n subs
# type: run
10 GO SUB 40
20 GO SUB 50
30 GO TO 85
40 PRINT "first";
50 PRINT "!": GO TO 70
60 PRINT "never"
70 RETURN
80 PRINT "never"
90 PRINT "done"
100 STOP
