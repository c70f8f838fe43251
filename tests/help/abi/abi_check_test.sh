#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The ABI check against libraries that break the stored description: one
# that lost a function under the same SONAME must fail, the same under a
# new SONAME must pass as a new ABI, and the library as built must pass.
#
#   abi_check_test.sh CHECK BUILT SAME_SONAME_BROKEN NEW_SONAME_BROKEN
set -uo pipefail
check="$1"
failures=0

expect() {
  local expected="$1" library="$2" what="$3" output status
  output="$("$check" "$library" 2>&1)"
  status=$?
  if [[ $status -ne $expected ]]; then
    echo "$what: exit code $status, not $expected:"
    echo "$output"
    failures=$((failures + 1))
  fi
}

expect 0 "$2" "the library as built"
expect 1 "$3" "a function removed under the same SONAME"
expect 0 "$4" "a function removed under a new SONAME"
exit $((failures > 0))
