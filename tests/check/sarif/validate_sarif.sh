#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# validate_sarif.sh KOLT_CHECK SOURCE...
#
# kolt-check's SARIF log for the sources, type-checked by the TypeScript
# compiler against the SARIF 2.1.0 definitions of @types/sarif (installed
# here by `npm ci`, as .ci/run does): the log becomes an object literal
# typed as a sarif Log, so that a missing member, a member of the wrong type
# and any member the format does not know is an error.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
"$check" --format sarif "$@" > "$work/log.sarif" || status=$?
if ((status > 1)); then
  echo "kolt-check ended with $status" >&2
  exit 1
fi
grep -q '"ruleId"' "$work/log.sarif" || { echo "the log holds no result" >&2; exit 1; }
grep -q '"relatedLocations"' "$work/log.sarif" || { echo "the log holds no note" >&2; exit 1; }
grep -q '"fixes"' "$work/log.sarif" || { echo "the log holds no fix" >&2; exit 1; }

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
echo "SARIF log of $# sources type-checks as SARIF 2.1.0"
