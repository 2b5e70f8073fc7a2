# A FOR loop that counts through the lines of its subroutines: its bounds
# and step follow the lines while they stay evenly numbered.
# quorvane: -n forlines
# type: run
10 FOR l=200 TO 400 STEP 100
20 GO SUB l
30 NEXT l
40 GO SUB 100: STOP
100 PRINT "done": RETURN
200 PRINT "one": RETURN
300 PRINT "two": RETURN
400 PRINT "three": RETURN
