# Integer and floating-point arithmetic.  Running programs never reread the
# digits of a number: the ROM takes the hidden 5-byte form behind them, so a
# wrong form prints as a wrong value.  Line 90 shows the last bit of the
# 32-bit mantissas, which printing with 8 digits hides: x times 2^k (a
# power of two, so exact) is the mantissa M as an integer, and less M-1 it
# leaves 1; a mantissa truncated instead of rounded leaves 0.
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
#|111111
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
#|OK, 110:1
10 PRINT 2+2;" ";7-10;" ";-5;" ";6*7;" ";7/2
20 PRINT 65535;" ";65535+1;" ";65536-1;" ";256*256
30 PRINT 1.5;" ";.5;" ";0.1;" ";.01;" ";0.1+0.2
40 PRINT 1e3;" ";100000;" ";65535.5;" ";123456789
50 PRINT 4294967295;" ";1/3;" ";2^10
60 PRINT 1.7e38;" ";3e-39;" ";1.5e-5
70 PRINT 5-3;" ";5 - 3;" ";2-.5;" ";-.5+1;" ";1e-400
80 LET a1=7: LET a12=a1*2: PRINT a1;" ";a12;" ";a12-3
90 FOR i=1 TO 6: READ x,p,m: PRINT x*p-m;: NEXT i
100 DATA 0.1,34359738368,3435973836,0.3,8589934592,2576980377,123.456,33554432,4142495956
110 DATA 3.14159265,1073741824,3373259421,1e-5,281474976710656,2814749766,0.7,4294967296,3006477106
