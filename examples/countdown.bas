# Labels mode: no line numbers.  Convert it with:
#   quorvane -l -a @start -n countdown -o countdown.tzx countdown.bas
@start: LET n=10
@loop: PRINT n;" ";
LET n=n-1
IF n>0 THEN GO TO @loop
GO SUB @done
STOP
@done: PRINT '"Lift-off!"
RETURN
