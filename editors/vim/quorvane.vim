" quorvane-lsp for Spectrum BASIC listings, through vim-lsp.  The filetype
" spectrum-basic and its colours come from ftdetect/ and syntax/ beside
" this file (editors/vim on the runtimepath).
if executable('quorvane-lsp')
  augroup quorvane_lsp
    autocmd!
    autocmd User lsp_setup call lsp#register_server({
          \ 'name': 'quorvane-lsp',
          \ 'cmd': {server_info -> ['quorvane-lsp']},
          \ 'allowlist': ['spectrum-basic'],
          \ 'initialization_options': {'labels': v:false, 'machine': 48},
          \ 'workspace_config': {'quorvane': {'labels': v:false, 'machine': 48}},
          \ })
  augroup END
endif
