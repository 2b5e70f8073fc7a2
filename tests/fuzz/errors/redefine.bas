@a:
@a: PRINT
