# A first program for quorvane: keywords spelled out, escapes for what
# plain text cannot hold.  Convert it with:  quorvane -n hello -a 10 -o hello.tap hello.bas
10 REM Hello from quorvane
20 BORDER 1: PAPER 7: INK 0: CLS
30 PRINT AT 1,6;"\#2Hello, Spectrum!"
40 FOR i=1 TO 5
50   PRINT TAB i*2;"\#1\::\::\::";" line ";i
60 NEXT i
70 DEF FN s(x)=x*x
80 PRINT '"Squares: ";FN s(3);" ";FN s(1.5)
90 PRINT "BIN 1010 = ";BIN 1010
100 PRINT "Pi is about ";INT (PI*1000+.5)/1000
