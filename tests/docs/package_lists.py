#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""The README's package lists agree: its "all of them at once" apt-get line
installs every package that its Prerequisites table names, and .ci/run
installs every package of that line, so that neither a newcomer nor CI
misses one (.ci/run takes nodejs and npm only where no npm is installed: a
node from elsewhere serves as well)."""

import pathlib
import re
import sys


def prerequisites(readme):
    start = readme.index("\n## Prerequisites")
    end = readme.index("\n## ", start + 1)
    return readme[start:end]


def table_packages(section):
    packages = set()
    for line in section.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if not line.startswith("|") or len(cells) != 2 or set(cells[1]) <= set("-: "):
            continue
        for span in re.findall(r"`([^`]+)`", cells[1]):
            packages.update(span.split())
    packages.discard("Install")
    return packages


def install_line(section):
    match = re.search(r"```sh[^\n]*\n(sudo apt-get install [^`]*?)\n```", section)
    if not match:
        sys.exit("the Prerequisites section has no apt-get install block")
    words = match.group(1).replace("\\\n", " ").split()
    return set(words[3:])


def ci_packages(script):
    packages = set()
    for body in re.findall(r"packages\+?=\(([^)]*)\)", script):
        packages.update(word for word in body.split() if not word.startswith("#"))
    return packages


def main():
    root = pathlib.Path(sys.argv[1])
    section = prerequisites((root / "README.md").read_text(encoding="utf-8"))
    table = table_packages(section)
    line = install_line(section)
    ci = ci_packages((root / ".ci" / "run").read_text(encoding="utf-8"))
    problems = []
    if len(table) < 10:
        problems.append("the Prerequisites table names only %s" % sorted(table))
    if table - line:
        problems.append("the apt-get line leaves out %s, which the table names" %
                        " ".join(sorted(table - line)))
    if line - ci - {"nodejs", "npm"}:
        problems.append(".ci/run does not install %s, which the README's apt-get line does" %
                        " ".join(sorted(line - ci - {"nodejs", "npm"})))
    if problems:
        sys.exit("\n".join(problems))
    print("%d packages in the table, %d on the apt-get line, all of them in .ci/run" %
          (len(table), len(line)))


if __name__ == "__main__":
    main()
