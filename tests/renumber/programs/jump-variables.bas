# Line numbers held in variables: the jumps follow their lines once the
# constants given to the variables are rewritten; a LIST to a missing line
# marks no line current.
# quorvane: -n jumpvars
# type: run
# shows listed lines
10 LET greet=70: LET bye=110
20 GO SUB greet
30 LET greet=90: GO SUB greet
40 GO SUB bye
50 LIST 95
60 STOP
70 PRINT "hello"
80 RETURN
90 PRINT "again"
100 RETURN
110 PRINT "bye"
120 RETURN
