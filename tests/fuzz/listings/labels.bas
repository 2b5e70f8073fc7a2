# labels mode: run with -l
@start:
  CLS
  LET score=0
@loop:
  GO SUB @getkey
  IF k$="q" THEN GO TO @end
  LET score=score+1: PRINT AT 0,0;score
  GO TO @loop
@getkey: LET k$=INKEY$
  IF k$="" THEN GO TO @getkey
  RETURN
@end: PRINT "bye \@ home"; @start
  REM jump to @nowhere is fine in a comment
