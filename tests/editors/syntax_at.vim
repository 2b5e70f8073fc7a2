" Run by Vim or Neovim headless with editors/vim on the runtimepath: opens
" each file named in $QUORVANE_FILES (in $QUORVANE_DIR), writes its
" filetype, and for each place of $QUORVANE_PLACES in that file the syntax
" group there and the group it is linked to, one line each, into
" $QUORVANE_OUT.
let s:out = []
let s:places = readfile($QUORVANE_PLACES)
for s:name in split($QUORVANE_FILES)
  execute 'edit' fnameescape($QUORVANE_DIR . '/' . s:name)
  call add(s:out, s:name . ' filetype ' . &filetype)
  for s:place in s:places
    let s:words = split(s:place)
    if len(s:words) < 3 || s:words[0] !=# s:name
      continue
    endif
    let s:id = synID(str2nr(s:words[1]), str2nr(s:words[2]), 1)
    call add(s:out, join(s:words[0:2]) . ' ' . synIDattr(s:id, 'name') . ' ' . synIDattr(synIDtrans(s:id), 'name'))
  endfor
endfor
call writefile(s:out, $QUORVANE_OUT)
qall!
