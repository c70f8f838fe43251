#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# validate_sarif.sh "MEMBER..." -- PROGRAM ARGUMENT...
#
# The SARIF log that the program writes on standard output (kolt-check's,
# kolt-po's), type-checked by the TypeScript compiler against the SARIF
# 2.1.0 definitions of @types/sarif (installed here by `npm ci`, as .ci/run
# does): the log becomes an object literal typed as a sarif Log, so that a
# missing member, a member of the wrong type and any member the format does
# not know is an error. Each MEMBER must appear in the log, so that the
# fixture exercises what it is meant to.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
members=$1
[[ $2 == -- ]] || { echo "usage: validate_sarif.sh \"MEMBER...\" -- PROGRAM ARGUMENT..." >&2; exit 2; }
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
"$@" > "$work/log.sarif" || status=$?
if ((status > 1)); then
  echo "$1 ended with $status" >&2
  exit 1
fi
for member in $members; do
  grep -q "\"$member\"" "$work/log.sarif" || { echo "the log holds no $member" >&2; exit 1; }
done

{
  echo 'import type { Log } from "sarif";'
  printf 'export const log: Log = '
  cat "$work/log.sarif"
  echo ';'
} > "$work/log.ts"
cat > "$work/tsconfig.json" <<JSON
{
  "compilerOptions": {
    "strict": true,
    "noEmit": true,
    "exactOptionalPropertyTypes": true,
    "typeRoots": ["$here/node_modules/@types"],
    "types": ["sarif"],
    "module": "es2020",
    "target": "es2020"
  },
  "files": ["log.ts"]
}
JSON
"$here/node_modules/.bin/tsc" -p "$work/tsconfig.json"
echo "SARIF log of $(basename "$1") type-checks as SARIF 2.1.0"
