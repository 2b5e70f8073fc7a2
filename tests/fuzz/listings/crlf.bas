10 PRINT "crlf"
20 GO TO 10
30 REM last line without end