#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Runs the shell blocks of the documents as a reader would.

Every shell block of README.md and docs/*.md is marked one way or the other:
a block fenced ```sh is run, and a ```text block that follows it (before the
next shell block) is what it prints, stdout and stderr together, with CR LF
read as LF; a block fenced ```sh no-run is shown only (it installs, needs
root or the network, or names a file of the reader's own). Any other shell
block (```bash, ```console, ```shell, or ```sh with another word) is a
mistake. The sections that a test of their own runs are named in OWNED and
left to it; every other runnable block runs here, the blocks of one
document in order, in one scratch directory, with the built programs first
on PATH.
"""

import argparse
import os
import pathlib
import re
import subprocess
import sys
import tempfile

SHELLS = {"sh", "bash", "shell", "console", "zsh", "shell-session"}

# Sections run by tests of their own, each with the test that runs it.
OWNED = {
    "README.md": {"A first help file": "ReadmeTourTest (tests/docs/readme_tour_test.cpp)"},
    "docs/library.md": {
        "A complete example": "tests/help/library_doc_test.py",
        "The C interface": "tests/help/library_doc_test.py",
        "The Python package": "tests/help/library_doc_test.py",
        "The Rust crate": "tests/help/bindings/binding_test.py",
        "The Go package": "tests/help/bindings/binding_test.py",
    },
}


def blocks_of(text):
    """(info string, body, line number, the ## section it is in) of each
    fenced block, in order."""
    blocks = []
    section = ""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        fence = re.match(r"^(```+|~~~+)(.*)$", line)
        if fence:
            marker, info = fence.group(1), fence.group(2).strip()
            start = i + 1
            i += 1
            while i < len(lines) and not lines[i].startswith(marker):
                i += 1
            blocks.append((info, "".join(l + "\n" for l in lines[start:i]), start, section))
        elif line.startswith("## "):
            section = line[3:].strip()
        elif line.startswith("# "):
            section = ""
        i += 1
    return blocks


def check_document(root, relative, path_dirs, work, problems):
    text = (root / relative).read_text(encoding="utf-8")
    owned = OWNED.get(relative, {})
    steps = []  # [body, line, expected output or None]
    for info, body, line, section in blocks_of(text):
        words = info.split()
        language = words[0] if words else ""
        where = "%s:%d" % (relative, line)
        if language in SHELLS:
            if words == ["sh", "no-run"]:
                steps.append(None)
                continue
            if words != ["sh"]:
                problems.append("%s: a shell block fenced ```%s: fence it ```sh to run it, or "
                                "```sh no-run to show it only" % (where, info))
                steps.append(None)
                continue
            if section in owned:
                steps.append(None)  # its own test runs it
                continue
            steps.append([body, where, None])
        elif language == "text" and steps and steps[-1] is not None and steps[-1][2] is None:
            steps[-1][2] = body
    runnable = [step for step in steps if step is not None]
    if not runnable:
        return 0
    directory = pathlib.Path(tempfile.mkdtemp(prefix="docs-", dir=work))
    (directory / ".home").mkdir()
    env = {
        "PATH": os.pathsep.join(path_dirs + ["/usr/bin", "/bin"]),
        "HOME": str(directory / ".home"),
        "LC_ALL": "C",
    }
    for body, where, expected in runnable:
        result = subprocess.run(["/bin/sh", "-e", "-c", "exec 2>&1\n" + body], cwd=directory,
                                env=env, stdout=subprocess.PIPE, check=False)
        printed = result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        if result.returncode != 0:
            problems.append("%s: the block ends with exit code %d:\n%s" %
                            (where, result.returncode, printed))
        elif expected is not None and printed != expected:
            problems.append("%s: the block prints\n%s\nwhile the document shows\n%s" %
                            (where, printed, expected))
    return len(runnable)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    parser.add_argument("--path", action="append", default=[],
                        help="a folder put on PATH before the system's")
    parser.add_argument("documents", nargs="*",
                        help="relative to --root; README.md and docs/*.md if none")
    args = parser.parse_args()
    documents = args.documents or ["README.md"] + sorted(
        str(p.relative_to(args.root)) for p in (args.root / "docs").glob("*.md"))
    args.work.mkdir(parents=True, exist_ok=True)
    problems = []
    ran = 0
    for relative in documents:
        ran += check_document(args.root, relative, args.path, args.work, problems)
    if problems:
        sys.exit("\n\n".join(problems))
    print("%d runnable blocks in %d documents ran as shown" % (ran, len(documents)))


if __name__ == "__main__":
    main()
