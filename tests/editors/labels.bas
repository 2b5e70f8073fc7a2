# quorvane -l -s 100
# a comment line: PRINT "not a string
@start: BORDER 1: paper 7: Ink 0
LET a$="Hi \{65}\a\::""rem": LET printer=a1
PRINT AT 10,5;VAL$ a$;CHR$ 65: GO SUB @show
IF x<>BIN 0101 AND NOT y THEN GOTO @start
FOR i=1 TO 1.5e3 STEP .5: NEXT i
RANDOMIZE USR 0: REM the end "\{66} PRINT \
  still the REM
@show: PRINT "one \
two"; \
  "three": DEF FN f(x)=SIN x: RETURN
