" Vim syntax file for ZX Spectrum BASIC listings as quorvane reads them:
" line numbers or @labels, the Spectrum's keywords in any case, numbers
" (BIN ones too), strings, the backslash escapes, REM and # comments, the
" options line and lines continued by a backslash.  Vim and Neovim before
" 0.9 colour through this file; later Neovim also gets the server's
" semantic tokens, which take precedence where both colour.
if exists('b:current_syntax')
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

syntax case ignore

" A keyword stands apart from letters: PRINT1 is PRINT 1, printer a name.
" Digits do not part it from a name (a1print is a1 PRINT), so only letters
" are looked at on either side.
let s:apart_before = '\a\@<!'
let s:apart_after = '\a\@!'

function! s:keywords(group, words) abort
  execute 'syntax match' a:group '/' . s:apart_before . '\%(' . join(a:words, '\|') . '\)' . s:apart_after . '/'
endfunction

" The commands, the 128K's two among them, and the words that part a
" statement (THEN, TO, STEP, LINE).  GO TO, GO SUB, DEF FN, OPEN # and
" CLOSE # are spelled with one space or none.
call s:keywords('spectrumBasicStatement', [
      \ 'copy', 'return', 'clear', 'draw', 'cls', 'if', 'randomi[zs]e', 'save', 'run', 'plot',
      \ 'print', 'poke', 'next', 'pause', 'let', 'list', 'load', 'input', 'go \=sub', 'go \=to',
      \ 'for', 'dim', 'continue', 'border', 'new', 'restore', 'data', 'read', 'stop',
      \ 'llist', 'lprint', 'out', 'over', 'inverse', 'bright', 'flash', 'paper', 'ink', 'circle',
      \ 'beep', 'verify', 'merge', 'close \=#', 'open \=#', 'erase', 'move', 'format', 'cat', 'def \=fn',
      \ 'step', 'to', 'then', 'line', 'play', 'spectrum'])

" The functions.  VAL$ before VAL: $ is no letter, so VAL would stand
" apart in front of it.
call s:keywords('spectrumBasicFunction', [
      \ 'chr\$', 'str\$', 'usr', 'in', 'peek', 'abs', 'sgn', 'sqr', 'int', 'exp', 'ln', 'atn', 'acs',
      \ 'asn', 'tan', 'cos', 'sin', 'len', 'val\$', 'val', 'code', 'tab', 'at', 'attr', 'screen\$',
      \ 'point', 'fn', 'pi', 'inkey\$', 'rnd'])

call s:keywords('spectrumBasicOperator', ['and', 'or', 'not'])
" The comparisons of two characters are keywords too, even between letters.
syntax match spectrumBasicOperator /<>\|<=\|>=/

" Numbers: digits with a point and an exponent, never the digits that go
" on a name (a1).  BIN and its binary digits (or 0x/1x and hexadecimal
" ones) are one number.
syntax match spectrumBasicNumber /[[:alnum:]]\@<!\%(\d\+\.\=\d*\|\.\d\+\)\%(e[+-]\=\d\+\)\=/
execute 'syntax match spectrumBasicNumber /' . s:apart_before . 'bin' . s:apart_after . '\s*\%([01]x\x\+\|[01]*\)/'

" The line's number, or the label that names it (alone on its line, the
" next one); a reference to a label ends at a space or a colon.
syntax match spectrumBasicLineNumber /^\s*\zs\d\+/
syntax match spectrumBasicLabel /\\\@<!@[^ \t:"]\+/
syntax match spectrumBasicLabel /^\s*\zs@[^:]*:/

" Escapes, in strings and REM comments as well as between them: UDGs \a to
" \u, block graphics \ followed by two of space ' . :, \* for the
" copyright sign, \0 to \7 PAPER, \#0 to \#7 INK, \| INVERSE, \@ and \\,
" \{65} and \{h41} for any character.
syntax match spectrumBasicEscape /\\\%([a-u*|@\\0-7]\|#[0-7]\|[ '.:][ '.:]\|{h\x\{1,2}}\|{\d\{1,3}}\)/

" A backslash that ends a line joins the next one to it.
syntax match spectrumBasicContinuation /\\$/

" A string ends at its closing quote ("" ends one and opens the next) or
" at the end of the logical line.
syntax region spectrumBasicString start=/"/ skip=/\\$/ end=/"\|$/ contains=spectrumBasicEscape,spectrumBasicContinuation

" REM takes the rest of the logical line as typed.
execute 'syntax region spectrumBasicRem start=/' . s:apart_before . 'rem' . s:apart_after . '/ skip=/\\$/ end=/$/ contains=spectrumBasicEscape,spectrumBasicContinuation'

" A line whose first character is # is a comment; the first line may be
" the options line, # quorvane and the options quorvane's programs honour.
syntax match spectrumBasicComment /^#.*/
syntax match spectrumBasicOptions /\C\%1l^# quorvane\%([ \t].*\)\=$/

highlight default link spectrumBasicStatement Statement
highlight default link spectrumBasicFunction Function
highlight default link spectrumBasicOperator Operator
highlight default link spectrumBasicNumber Number
highlight default link spectrumBasicLineNumber Label
highlight default link spectrumBasicLabel Identifier
highlight default link spectrumBasicEscape SpecialChar
highlight default link spectrumBasicContinuation SpecialChar
highlight default link spectrumBasicString String
highlight default link spectrumBasicRem Comment
highlight default link spectrumBasicComment Comment
highlight default link spectrumBasicOptions PreProc

let b:current_syntax = 'spectrum-basic'
let &cpo = s:cpo_save
unlet s:cpo_save
