#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The Python package as pip installs it from pyproject.toml: Debian's python3
# makes a virtual environment (with the system's setuptools and wheel, so
# nothing is fetched: pip looks at no index), pip installs the sources there
# without build isolation, and the installed kolt_help, run from elsewhere,
# reads a help file through libkolt-help.so.1 found either way the docs
# name: KOLT_HELP_LIBRARY, or the system's library search.
# Usage: python_venv_test.sh SOURCE_ROOT WORK_DIR KOLT HELP_LIBRARY VERSION
set -euo pipefail

source_root=$1 work=$2 kolt=$3 library=$4 version=$5

fail() {
  echo "Python venv test: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/sources/src/help" "$work/elsewhere"
# What pip reads, copied, so that the build leaves nothing in the sources.
cp "$source_root/pyproject.toml" "$source_root/LICENSE" "$work/sources/"
cp -r "$source_root/src/help/python" "$work/sources/src/help/"
rm -rf "$work/sources/src/help/python/kolt_help/__pycache__"

/usr/bin/python3 -m venv --system-site-packages "$work/venv"
PIP_CONFIG_FILE=/dev/null "$work/venv/bin/pip" install --no-index --no-build-isolation \
  --no-cache-dir "$work/sources" >"$work/pip.log" 2>&1 || {
  cat "$work/pip.log" >&2
  fail "pip install failed"
}

cp "$source_root/examples/inkpad.txt" "$work/elsewhere/"
(cd "$work/elsewhere" && "$kolt" inkpad >/dev/null) || fail "kolt failed"

cat >"$work/elsewhere/read_help.py" <<'END'
import importlib.metadata
import kolt_help
print(kolt_help.__file__)
try:
    print(importlib.metadata.version("kolt-help"))
except importlib.metadata.PackageNotFoundError:
    print("not installed")
with kolt_help.HelpFile("inkpad.hlp") as help_file:
    print(help_file.context_numbers)
    print("\n".join(help_file.topic(100).layout(40).lines))
END
# What the package of the tree reads, over the same library.
from_tree=$(cd "$work/elsewhere" && env -i PATH=/usr/bin:/bin PYTHONDONTWRITEBYTECODE=1 \
  PYTHONPATH="$source_root/src/help/python" KOLT_HELP_LIBRARY="$library" \
  /usr/bin/python3 read_help.py) || fail "the tree's package failed"
site=$("$work/venv/bin/python" -c 'import sysconfig; print(sysconfig.get_path("purelib"))')
expected="$site/kolt_help/__init__.py
$version
$(tail -n +3 <<<"$from_tree")"

# The library by the path in KOLT_HELP_LIBRARY, and by its name through the
# system's search (LD_LIBRARY_PATH here, as an installed one is found).
library_dir=$(dirname "$library")
for how in "KOLT_HELP_LIBRARY=$library" "LD_LIBRARY_PATH=$library_dir"; do
  printed=$(cd "$work/elsewhere" && env -i PATH=/usr/bin:/bin "$how" \
    "$work/venv/bin/python" read_help.py 2>&1) || fail "with $how: $printed"
  [[ $printed == "$expected" ]] || fail "with $how it printed
$printed
not
$expected"
done
# Without either, the import fails and says why (unless the system has one).
if ldconfig -p | grep -q 'libkolt-help\.so\.1 '; then
  rm -rf "$work"
  exit 0
fi
if printed=$(cd "$work/elsewhere" && env -i PATH=/usr/bin:/bin "$work/venv/bin/python" \
  read_help.py 2>&1); then
  fail "kolt_help imported without a library: $printed"
fi
[[ $printed == *"kolt_help cannot load libkolt-help"* ]] || fail "without a library: $printed"

rm -rf "$work"
