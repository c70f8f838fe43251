#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Holds the suite's golden help files to the model.

The golden files are what kolt made when they were written, so a fault of
kolt at that moment would live on in them and pass every test that compares
with them. Each one is checked here against what the model predicts for its
source instead:

- tests/data/golden/compiler/<name>.txt, compiled as `kolt src.txt out.hlp`,
  prints <name>.out (the banner, then the messages) and leaves <name>.hlp;
- tests/data/tools/<name>.txt compiles to the help file <name>.hlp that the
  tools' tests read.

    golden_check.py --data tests/data

Exit status 0 when every golden file is the model's, 1 otherwise.
"""

from __future__ import annotations

import argparse
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import kolt_model  # noqa: E402
from differential import hex_diff, strip_banner  # noqa: E402


def check_compiler_golden(folder: pathlib.Path) -> tuple[int, list[str]]:
    problems = []
    sources = sorted(folder.glob("*.txt"))
    for source in sources:
        expected = kolt_model.compile_source(source.read_bytes())
        printed = strip_banner(source.with_suffix(".out").read_bytes())
        if printed != expected.output:
            problems.append(f"{source.stem}.out: " + hex_diff("messages", expected.output, printed))
        written = source.with_suffix(".hlp").read_bytes()
        if written != expected.help_file:
            problems.append(f"{source.stem}.hlp: " + hex_diff("help file", expected.help_file, written))
    return len(sources), problems


def check_tool_fixtures(folder: pathlib.Path) -> tuple[int, list[str]]:
    problems = []
    checked = 0
    for help_file in sorted(folder.glob("*.hlp")):
        source = help_file.with_suffix(".txt")
        if not source.exists():
            problems.append(f"{help_file.name}: no source {source.name} beside it")
            continue
        checked += 1
        expected = kolt_model.compile_source(source.read_bytes())
        if expected.exit_code != 0 or help_file.read_bytes() != expected.help_file:
            problems.append(f"{help_file.name}: " +
                            hex_diff("help file", expected.help_file, help_file.read_bytes()))
    return checked, problems


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, type=pathlib.Path, help="tests/data")
    arguments = parser.parse_args()
    compiled, problems = check_compiler_golden(arguments.data / "golden" / "compiler")
    fixtures, fixture_problems = check_tool_fixtures(arguments.data / "tools")
    problems += fixture_problems
    for problem in problems:
        print(problem)
    if compiled == 0 or fixtures == 0:
        print("no golden sources found")
        return 1
    print(f"{compiled} golden compilations and {fixtures} tool help files checked, "
          f"{len(problems)} differ from the model")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
