# DEF FN with parameters, with none, and returning a string: each parameter
# needs its value slot behind the name, or FN finds no room for its argument.
# quorvane: -n deffn -a 10
#|
#|Basic: deffn
#|13 42 hi! 123
#|13 9
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|
#|OK, 60:2
10 DEF FN s(x,y)=x*x+y
20 DEF FN p()=42
30 DEF FN h$(a$)=a$+"!"
40 DEF FN m(a,b,c)=a*100+b*10+c
50 PRINT FN s(3,4);" ";FN p();" ";FN h$("hi");" ";FN m(1,2,3)
60 LET x=9: PRINT FN s(2,x);" ";x
