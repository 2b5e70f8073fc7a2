# A ball bouncing round the screen
10 REM bounce
20 BORDER 0: PAPER 0: INK 7: CLS
30 LET x=15: LET y=10: LET dx=1: LET dy=1
40 PRINT AT y,x;" "
50 LET x=x+dx: LET y=y+dy
60 IF x<=0 OR x>=31 THEN LET dx=-dx: BEEP .01,20
70 IF y<=0 OR y>=21 THEN LET dy=-dy: BEEP .01,10
80 PRINT AT y,x; INK 6;"O"
90 PAUSE 2
100 IF INKEY$<>"q" THEN GO TO 40
110 STOP
