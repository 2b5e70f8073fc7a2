# Keywords typed in lower and mixed case, so that listbasic's capitals show
# that each became its token; the two-word keywords in both spellings,
# keywords inside strings and inside a REM, which stay as typed.
# quorvane: -n keywords -a 10
10 border 1: paper 7: ink 0: cls
20 let a$="print go to": let b$=a$( to 5)
30 if a$<>b$ then print a$;" <> ";b$
40 for i=1 to 10 step 2: next i
50 go to 70: goto 70
60 go sub 100: gosub 100
70 def fn f(x)=x*2: deffn g()=pi
80 print val$ "a$";val "2";chr$ 65;str$ 1;code "A";len a$
90 print inkey$;screen$ (0,0);attr (0,0);point (0,0);peek 0;usr 0;in 254
100 print abs -1;sgn 1;sqr 4;int 1.5;exp 0;ln 1;atn 0;acs 1;asn 0;tan 0;cos 0;sin 0
110 print rnd;fn f(2);not 0;1 and 1;0 or 1;a<=b;a>=b: randomize: randomise 1
120 rem print go to 10: stop
130 Print "x": REM Mixed Case keeps
140 data 1,2: read a: restore: dim c(3): poke 23300,1: pause 1: beep .1,1
150 plot 0,0: draw 1,1: circle 5,5,2: over 0: inverse 0: bright 0: flash 0
160 lprint "x": llist: list: copy: out 254,0: clear: new
170 save "x": load "x": verify "x": merge "x": continue: run: stop: return
180 print at 1,2;tab 3;"line": input "x";x: input line a$
