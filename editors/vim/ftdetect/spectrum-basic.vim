" Spectrum BASIC listings get the filetype spectrum-basic: every .zxbas
" file, and a .bas file that shows it is one, since other BASICs use .bas
" too (Vim has taken it for basic, vb or freebasic by now).  A .bas file
" is a Spectrum listing when its first line is the options line
" (# quorvane ...), or one of its first 100 lines begins with a label
" (@name:) or holds GO TO or GO SUB spelled with the space, BRIGHT, ATTR or
" SCREEN$, which no other common BASIC has.  let g:quorvane_all_bas = 1
" takes every .bas file.
function! s:IsSpectrumListing() abort
  if get(g:, 'quorvane_all_bas', 0) || getline(1) =~# '^# quorvane\%($\|[ \t]\)'
    return 1
  endif
  for line in getline(1, 100)
    if line =~# '^\s*@[^:]*:' || line =~? '\<go \%(to\|sub\)\>\|\<bright\>\|\<attr\>\|\<screen\$'
      return 1
    endif
  endfor
  return 0
endfunction

autocmd BufNewFile,BufRead *.zxbas if &filetype !=# 'spectrum-basic' | setlocal filetype=spectrum-basic | endif
autocmd BufNewFile,BufRead *.bas if &filetype !=# 'spectrum-basic' && s:IsSpectrumListing()
      \ | setlocal filetype=spectrum-basic | endif
