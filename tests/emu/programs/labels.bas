# Labels mode: no line numbers, lines numbered from 10 in steps of 2, an
# auto-start label, and references to labels before their definitions.
# quorvane: -l -n labels -a @start
# shows a line number behind: end at
#|
#|Basic: labels
#|in sub 1
#|later 2
#|in sub 2
#|end at 26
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
#|OK, 26:1
PRINT "wrong start"
@sub: PRINT "in sub ";n
RETURN
@start: LET n=1: GO SUB @sub
LET n=2: GO SUB @later
GO TO @end
PRINT "not reached"
@later: PRINT "later ";n: GO SUB @sub: RETURN
@end: PRINT "end at ";PEEK 23621+256*PEEK 23622
