#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# Holds libkolt-help.so to the ABI description of its released interface,
# src/help/abi/libkolt-help.abi (written by abidw from a debug build, with
# the public headers' types only).
#
#   check_abi.sh LIBRARY            compares the library with the description
#   check_abi.sh --update LIBRARY   writes the description from the library
#
# An addition (a new function) passes with abidiff's report; any other change
# (a function removed, a type or a signature changed) fails,
# unless the library's SONAME differs from the description's: a new SONAME
# is a new ABI, and the description is then written anew with --update.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
stored="${KOLT_HELP_ABI:-$here/libkolt-help.abi}"
headers="$root/src/help/include/kolt"

update=false
if [[ "${1:-}" == "--update" ]]; then
  update=true
  shift
fi
library="${1:?usage: check_abi.sh [--update] LIBRARY}"

for tool in abidw abidiff; do
  if ! command -v "$tool" >/dev/null; then
    echo "check_abi.sh: $tool is missing: install the Debian package abigail-tools" >&2
    exit 2
  fi
done

describe() {
  # Paths inside the tree are written relative to it, so that the
  # description is the same whichever tree it was made in.
  abidw --no-corpus-path --no-show-locs --no-comp-dir-path --type-id-style hash \
    --headers-dir "$headers" --drop-private-types --exported-interfaces-only "$1" |
    sed "s|path='$root/|path='|"
}

if $update; then
  describe "$library" >"$stored"
  echo "wrote $stored"
  exit 0
fi

built="$(mktemp)"
trap 'rm -f "$built"' EXIT
describe "$library" >"$built"

soname() { sed -n "s/.*<abi-corpus [^>]*soname='\([^']*\)'.*/\1/p" "$1" | head -n 1; }
if [[ "$(soname "$built")" != "$(soname "$stored")" ]]; then
  echo "SONAME $(soname "$built") is not the described $(soname "$stored"): a new ABI;" \
    "write its description with $0 --update $library"
  exit 0
fi

# Additions are left out of the comparison: whatever else abidiff finds (a
# function removed, a type's size or members, a signature) breaks programs
# built against the description. Its exit status is a bit field: 1 error,
# 2 usage, 4 change, 8 incompatible change.
set +e
report="$(abidiff --no-show-locs --no-added-syms "$stored" "$built")"
status=$?
set -e
if ((status & 3)); then
  echo "abidiff failed ($status):" >&2
  echo "$report" >&2
  exit 2
fi
if ((status & 12)); then
  echo "libkolt-help.so changed its ABI incompatibly without a new SONAME:" >&2
  echo "$report" >&2
  exit 1
fi
added="$(abidiff --no-show-locs "$stored" "$built" || true)"
if [[ "$added" == *"Added function"* || "$added" == *"Added variable"* ]]; then
  echo "libkolt-help.so adds to its ABI (describe it with $0 --update):"
  echo "$added"
fi
echo "libkolt-help.so keeps the ABI of $(basename "$stored")"
