10 REM a numbered listing
20 PRINT "x": GO TO 10
