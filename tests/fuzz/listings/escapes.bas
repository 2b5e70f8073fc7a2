10 PRINT "\a\b\c\u \* 1982"
20 PRINT "\ '\'.\::\..\ :\: "
30 PRINT "\1red\7 \#2ink\#7 \|inv\| done"
40 PRINT "\{65}\{h42}\{255}\{300}\{}\{hz}\@\\\q"
50 PRINT "say ""hi""": REM a "quoted" REM \a 12
60 PRINT "tab	inside"	:	PRINT 1
70 LET a$="REM is not here": PRINT a$
80 PRINT "continued \
line"; \
TAB 4;"end"
