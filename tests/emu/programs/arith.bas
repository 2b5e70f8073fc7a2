# Integer and floating-point arithmetic.  Running programs never reread the
# digits of a number: the ROM takes the hidden 5-byte form behind them, so a
# wrong form prints as a wrong value.
# quorvane: -n arith -a 10
#|
#|Basic: arith
#|4 -3 -5 42 3.5
#|65535 65536 65535 65536
#|1.5 0.5 0.1 .01 0.3
#|1000 100000 65535.5 1.2345679E+8
#|4.2949673E+9 0.33333333 1024
#|1.7E+38 3E-39 .000015
#|2 2 1.5 0.5 0
#|7 14 11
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
#|OK, 80:3
10 PRINT 2+2;" ";7-10;" ";-5;" ";6*7;" ";7/2
20 PRINT 65535;" ";65535+1;" ";65536-1;" ";256*256
30 PRINT 1.5;" ";.5;" ";0.1;" ";.01;" ";0.1+0.2
40 PRINT 1e3;" ";100000;" ";65535.5;" ";123456789
50 PRINT 4294967295;" ";1/3;" ";2^10
60 PRINT 1.7e38;" ";3e-39;" ";1.5e-5
70 PRINT 5-3;" ";5 - 3;" ";2-.5;" ";-.5+1;" ";1e-400
80 LET a1=7: LET a12=a1*2: PRINT a1;" ";a12;" ";a12-3
