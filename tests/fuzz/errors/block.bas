10 PRINT "\x\ ?"
