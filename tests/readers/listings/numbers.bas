# Numbers as typed: listbasic shows the digits and skips the hidden forms
# behind them, so a form of the wrong length would leave stray bytes in its
# listing.
# quorvane: -n numbers
10 let a=0: let b=65535: let c=65536: let d=-5: let e=.5: let f=1.5
20 let g=1e3: let h=1.7e38: let i=3e-39: let j=4294967295: let k=0.1
30 print 5-3;a-3;a12-3;0x1F;1.2.3
40 print bin 101;bin 0x1F;bin 0xffff;bin1010;bin   11
