#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The bash completion as a user gets it: this build installed into a prefix
# of its own, bash-completion loading the completion of each program from
# there (found through XDG_DATA_DIRS), and the completion run as bash runs
# it, in a directory of help sources and help files. Checks that every
# installed program has a completion, that each program's options are the
# ones its --help lists, and a table of command lines with what they
# complete to.
#
#   bash_completion_test.sh BUILD_DIR BASH_COMPLETION_SCRIPT
set -euo pipefail

build=$1
loader=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$work/prefix" > /dev/null
completions=$work/prefix/share/bash-completion/completions

mkdir -p "$work/files/sub" "$work/files/Docs"
touch "$work/files/"{guide.txt,NOTES.TXT,guide.hlp,OLD.HLP,readme.md,hlp.txt}
touch "$work/files/sub/inner.txt" "$work/files/Docs/Index.Hlp"

# The candidates bash offers for a command line whose last word is being
# typed, sorted, on one line.
complete_line() {
  local line=$1
  (
    cd "$work/files"
    XDG_DATA_DIRS=$work/prefix/share LINE=$line bash --norc --noprofile -c '
      source "$0"
      read -ra COMP_WORDS <<< "$LINE"
      [[ $LINE == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE=$LINE
      COMP_POINT=${#LINE}
      command=${COMP_WORDS[0]}
      __load_completion "$command" || { echo "no completion loaded for $command"; exit 1; }
      function=$(complete -p "$command" | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
      "$function" "$command" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "
    ' "$loader"
  )
}

# Every program installed has its completion, found by bash-completion.
for program in "$work/prefix/bin/"*; do
  name=${program##*/}
  [[ -f $completions/$name ]] || fail "$name is installed without a completion"
done

# The options each program completes are those its --help lists.
for program in "$work/prefix/bin/"*; do
  name=${program##*/}
  [[ $name == kolt ]] && continue  # kolt takes no options: any argument is a file name
  if ! help=$("$program" --help 2>&1); then
    fail "$name --help failed: $help"
    continue
  fi
  listed=$(sed -n 's/^ \{1,\}\(-[-A-Za-z0-9]*\).*/\1/p' <<< "$help" | LC_ALL=C sort -u | paste -sd " ")
  completed=$(complete_line "$name -")
  [[ $listed == "$completed" ]] ||
    fail "$name: --help lists \"$listed\", the completion offers \"$completed\""
done

# Command line (the last word being typed) | what it completes to.
cases=(
  "kolt |Docs NOTES.TXT guide.txt hlp.txt sub"
  "kolt gu|guide.txt"
  "kolt guide.txt |Docs OLD.HLP guide.hlp sub"
  "kolt guide.txt out.hlp |"
  "kolt -x |Docs OLD.HLP guide.hlp sub"
  "kolt sub/|sub/inner.txt"
  "kolt-dump |Docs OLD.HLP guide.hlp sub"
  "kolt-dump --|--check --help --json --version"
  "kolt-dump --j|--json"
  "kolt-dump --json |Docs OLD.HLP guide.hlp sub"
  "kolt-dump Docs/|Docs/Index.Hlp"
  "kolt-dump guide.hlp |"
  "kolt-symbols |Docs NOTES.TXT guide.txt hlp.txt sub"
  "kolt-symbols --format |c cpp"
  "kolt-symbols --format c |Docs NOTES.TXT guide.txt hlp.txt sub"
  "kolt-symbols --prefix |"
  "kolt-symbols -o |Docs NOTES.TXT OLD.HLP guide.hlp guide.txt hlp.txt readme.md sub"
  "kolt-symbols -o out.h guide.txt |"
  "kolt-view |Docs OLD.HLP guide.hlp sub"
  "kolt-view guide.hlp |"
  "kolt-lsp --s|--stdio"
  "kolt-check --format |gnu json sarif"
  "kolt-check --disable line-t|line-too-long"
  "kolt-check --column-unit |byte utf-8"
  "kolt-check guide.txt |Docs NOTES.TXT guide.txt hlp.txt sub"
  "kolt-format --c|--check"
  "kolt-format --check |Docs NOTES.TXT guide.txt hlp.txt sub"
  "kolt-po |check extract translate"
  "kolt-po translate |Docs NOTES.TXT guide.txt hlp.txt sub"
  "kolt-po --format |gnu json sarif"
  "kolt-export |Docs OLD.HLP guide.hlp sub"
  "kolt-export guide.hlp --to |html markdown source text"
  "kolt-export guide.hlp --to html --width |"
  "kolt-export guide.hlp --names |Docs NOTES.TXT OLD.HLP guide.hlp guide.txt hlp.txt readme.md sub"
  "kolt-export guide.hlp --to text |"
)
for entry in "${cases[@]}"; do
  line=${entry%%|*}
  expected=${entry#*|}
  program=${line%% *}
  [[ -x $work/prefix/bin/$program ]] || continue  # not built here
  got=$(complete_line "$line")
  [[ $got == "$expected" ]] || fail "\"$line\" completes to \"$got\", not \"$expected\""
done

for program in kolt kolt-dump kolt-symbols; do
  [[ -x $work/prefix/bin/$program ]] || fail "$program was not installed"
done
((failures == 0)) || exit 1
echo "bash completion: all checks passed"
