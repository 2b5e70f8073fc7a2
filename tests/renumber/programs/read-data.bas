# Line numbers read from DATA: READ takes a name and a line each time, so
# the lines in the DATA follow their subroutines once renumbered.
# quorvane: -n readdata
# type: run
10 RESTORE 100
20 FOR i=1 TO 3: READ n$, l: PRINT n$;: GO SUB l: NEXT i
30 STOP
40 PRINT " one": RETURN
50 PRINT " two": RETURN
60 PRINT " three": RETURN
100 DATA "a", 60, "b", 40
110 DATA "c", 50
120 STOP
