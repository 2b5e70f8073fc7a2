# FOR/NEXT with and without STEP, nested, and GO SUB/RETURN, typed RUN.
# quorvane: -n loops
# type: run
#|12345
#|10 7 4 1
#|5050
#|*
#|**
#|***
#|sub 1
#|sub 2
#|sub 3
#|calls 3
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
#|STOP statement, 90:1
10 FOR i=1 TO 5: PRINT i;: NEXT i: PRINT
20 FOR i=10 TO 1 STEP -3: PRINT i;" ";: NEXT i: PRINT
30 LET t=0: FOR i=1 TO 100: LET t=t+i: NEXT i: PRINT t
40 FOR i=1 TO 3: FOR j=1 TO i: PRINT "*";: NEXT j: PRINT: NEXT i
50 LET c=0: GO SUB 100: GOSUB 100: GO SUB 100: PRINT "calls ";c
60 GO TO 80
70 PRINT "skipped"
80 PRINT "end"
90 STOP
100 LET c=c+1: PRINT "sub ";c
110 RETURN
