# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# Bash completion for kolt and its tools: their options, the values of the
# options that take one, and help sources (.txt) or help files (.hlp) where a
# program takes a file. Installed once under the name of every program, where
# bash-completion looks for a command's completion; loading it for one
# program sets it up for all.

# _kolt_files EXTENSION: files whose extension is EXTENSION in any letter
# case, and directories to go down into. An empty EXTENSION takes every file.
_kolt_files() {
  local cur=$1 extension=$2 pattern="" i
  for ((i = 0; i < ${#extension}; i++)); do
    local c=${extension:i:1}
    pattern+="[${c,}${c^}]"
  done
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  if [[ -z $extension ]]; then
    COMPREPLY=($(compgen -f -- "$cur"))
  else
    COMPREPLY=($(compgen -f -X "!*.$pattern" -- "$cur") $(compgen -d -- "$cur"))
  fi
}

_kolt_complete() {
  local command=${1##*/} cur=${COMP_WORDS[COMP_CWORD]} prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # options: what the program accepts; values: for an option that takes a
  # value, the words it may be ("" for free text, @file for any file);
  # operands: the extension of each file operand in turn, the last one
  # repeating when it ends in "...", or the words it may be after "="
  # (a command), separated by "|".
  local options="" operands=""
  local -A values=()
  case $command in
    kolt)
      operands="txt hlp"
      ;;
    kolt-dump)
      options="--json --check --help --version"
      operands="hlp"
      ;;
    kolt-view)
      options="--source --watch --help --version"
      operands="hlp"
      # A preview's operand is a source.
      [[ " ${COMP_WORDS[*]} " == *" --source "* ]] && operands="txt"
      ;;
    kolt-symbols)
      options="--format --prefix -o --help --version"
      values=([--format]="cpp c" [--prefix]="" [-o]="@file")
      operands="txt"
      ;;
    kolt-lsp)
      options="--stdio --help --version"
      ;;
    kolt-check)
      options="--format --werror --disable --enable --quiet --column-unit --fix --dry-run --list-checks --help --version"
      local checks="undefined-reference line-too-long cut-mark last-line-dropped number-wraps predefined-number duplicate-number no-topic empty-index unreferenced-topic reference-case empty-target tab-character nul-byte wide-encoding mixed-encoding header-like-line lost-line line-end check-directive"
      values=([--format]="gnu json sarif" [--column-unit]="byte utf-8" [--disable]="$checks"
        [--enable]="$checks")
      operands="txt..."
      ;;
    kolt-format)
      options="-w -i -o --check --help --version"
      values=([-w]="" [-o]="@file")
      operands="txt..."
      ;;
    kolt-po)
      options="-o --keep --format --source-encoding --help --version"
      values=([-o]="@file" [--keep]="" [--format]="gnu json sarif"
        [--source-encoding]="utf-8 latin1 cp437")
      operands="=extract|translate|check txt po"
      ;;
    kolt-export)
      options="--to -o --force --single-page --title --lang --names --width --help --version"
      values=([--to]="html markdown text source" [-o]="@file" [--title]="" [--lang]=""
        [--names]="@file" [--width]="")
      operands="hlp"
      ;;
    kolt-import)
      options="--to -o --heading-level --width --numbers --book --no-preamble --input-encoding --help --version"
      values=([--to]="source help" [-o]="@file" [--heading-level]="1 2 3 4 5 6" [--width]=""
        [--numbers]="@file" [--book]="@file" [--input-encoding]="utf-8 latin1 cp437")
      operands="md..."
      ;;
    *)
      return 0
      ;;
  esac

  COMPREPLY=()
  if [[ -v values[$prev] ]]; then
    local words=${values[$prev]}
    if [[ $words == @file ]]; then
      _kolt_files "$cur" ""
    elif [[ -n $words ]]; then
      COMPREPLY=($(compgen -W "$words" -- "$cur"))
    fi
    return 0
  fi
  if [[ $cur == -* && -n $options ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return 0
  fi

  # Which operand the word is: the words before it that are neither options
  # nor an option's value.
  local count=0 i
  for ((i = 1; i < COMP_CWORD; i++)); do
    local word=${COMP_WORDS[i]}
    if [[ -v values[$word] ]]; then
      ((i++))
    elif [[ $word != -* || -z $options ]]; then
      ((count++))
    fi
  done
  local -a kinds=($operands)
  local kind=""
  if ((count < ${#kinds[@]})); then
    kind=${kinds[count]}
  elif ((${#kinds[@]} > 0)) && [[ ${kinds[-1]} == *... ]]; then
    kind=${kinds[-1]}
  fi
  if [[ $kind == =* ]]; then
    local words=${kind#=}
    COMPREPLY=($(compgen -W "${words//|/ }" -- "$cur"))
  elif [[ -n $kind ]]; then
    _kolt_files "$cur" "${kind%...}"
  fi
  return 0
}

complete -F _kolt_complete kolt kolt-dump kolt-view kolt-symbols kolt-lsp kolt-check kolt-export kolt-import kolt-po kolt-format
