" SPDX-License-Identifier: MIT
" SPDX-FileCopyrightText: 2026 The kolt developers
" Vim syntax file for the help sources that kolt compiles.
" Headers (".topic Name = 12, Other"), their names and numbers, comments
" (";" in the first column), cross-reference marks ("{shown}" and
" "{shown:Target}") and the doubled brace "{{" that stands for one "{".

if exists("b:current_syntax")
  finish
endif

syntax case match

" Text: a mark must close on its line; one that does not stops the compiler.
syntax match koltUnterminated "{[^}]*$"
syntax match koltMark "{[^}:]*\%(:[^}]*\)\=}" contains=koltMarkBrace,koltMarkShown,koltMarkTarget
syntax match koltMarkShown "\%({\)\@<=[^}:]\+" contained
syntax match koltMarkTarget "\%(:\)\@<=[^}]\+" contained
syntax match koltMarkBrace "[{}:]" contained
" The character after a doubled brace never opens a mark.
syntax match koltEscape "{{" nextgroup=koltPlainBrace
syntax match koltPlainBrace "{" contained

" A line that starts with a dot and is no header stops the compiler.
syntax match koltNotHeader "^\..*$"
syntax match koltHeader "^[ \x08]*\.[ \x08]*[Tt][Oo][Pp][Ii][Cc]\%([A-Za-z0-9_]\)\@!.*$"
      \ contains=koltHeaderKeyword,koltTopicName,koltNumber,koltHeaderPunctuation
syntax match koltTopicName "[A-Za-z0-9_]\+\|[^ \x08,=]" contained
syntax match koltHeaderPunctuation "[,=]" contained
syntax match koltNumber "\%(=[ \x08]*\)\@<=[0-9]\+\%([A-Za-z0-9_]\)\@!" contained
" Last, so that it wins over a name at the start of the line.
syntax match koltHeaderKeyword "^[ \x08]*\.[ \x08]*[Tt][Oo][Pp][Ii][Cc]" contained

syntax match koltComment "^;.*$"

highlight default link koltComment Comment
highlight default link koltHeaderKeyword Statement
highlight default link koltTopicName Function
highlight default link koltNumber Number
highlight default link koltHeaderPunctuation Delimiter
highlight default link koltNotHeader Error
highlight default link koltMarkBrace Delimiter
highlight default link koltMarkShown Underlined
highlight default link koltMarkTarget Identifier
highlight default link koltEscape SpecialChar
highlight default link koltUnterminated Error

let b:current_syntax = "kolt"
