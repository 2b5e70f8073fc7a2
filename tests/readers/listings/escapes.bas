# Escapes in strings and in a REM as a lister shows them: UDGs, block
# graphics and the copyright sign in its own backslash notation, character
# values as the characters; the colour controls it leaves out.
# quorvane: -n escapes
10 print "\a\b\c\t\u\A\U"
20 print "\  \ '\' \''\ .\ :\'.\':\. \.'\: \:'\..\.:\:.\::"
30 print "\*";"\{65}\{h42}\{67}"
40 print "\#2red\#0 \1blue\7 \|inv\|"
50 rem \a\:: \*
