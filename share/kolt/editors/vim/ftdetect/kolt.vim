" SPDX-License-Identifier: MIT
" SPDX-FileCopyrightText: 2026 The kolt developers
" A help source is a text file whose first line that is neither empty nor a
" comment is a topic header: ".topic Name". Nothing else is taken for one, so
" other .txt files keep their own type.
function! s:KoltDetect() abort
  for l:number in range(1, min([line('$'), 50]))
    let l:line = getline(l:number)
    if l:line =~# '^\%(;.*\)\=$'
      continue
    endif
    if l:line =~? '^[ \x08]*\.[ \x08]*topic\%([A-Za-z0-9_]\)\@!'
      " Over the type "text" that .txt files get first.
      set filetype=kolt
    endif
    return
  endfor
endfunction

autocmd BufNewFile,BufRead *.txt,*.TXT call s:KoltDetect()
