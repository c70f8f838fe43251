#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# check_speed.sh KOLT KOLT_CHECK [WORK]
#
# kolt-check against kolt on the realistic 50 MB source of make_source.py:
# hyperfine times `kolt src.txt out.hlp` and `kolt-check --quiet src.txt` in
# one run on the same file, and prints the ratio of the medians. The target
# is a checker no slower than 1.5 times the compile.
set -euo pipefail
kolt=$(realpath "$1")
check=$(realpath "$2")
work=${3:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$work"
cd "$work"
[[ -f src.txt ]] || python3 "$here/make_source.py" realistic src.txt --megabytes 50
hyperfine --warmup 1 --runs 10 -N --export-json times.json \
  "$kolt src.txt out.hlp" "$check --quiet src.txt"
python3 - <<'PY'
import json
kolt, check = (r["median"] for r in json.load(open("times.json"))["results"])
print(f"kolt {kolt * 1000:.0f} ms, kolt-check {check * 1000:.0f} ms: {check / kolt:.2f} times kolt")
PY
