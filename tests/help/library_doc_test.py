#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Follows the complete example of docs/library.md as a reader would.

Installs the build into a fresh prefix, writes each file that the example
shows (a fenced block introduced by a line ending in `name`:), runs each sh
block in order with the installed kolt on PATH and the prefix known to CMake
and pkg-config, and compares what each block prints with the text block that
follows it, byte for byte. The consumer's compiler is the build's own, with
its flags, so that it links the library as it was built (sanitizers too).
"""

import argparse
import os
import pathlib
import re
import shutil
import stat
import subprocess
import sys

# The sections whose examples are run, in order, in one directory: the C and
# Python examples read the help file that the first one compiles.
SECTIONS = ["## A complete example", "## The C interface", "## The Python package"]


def fenced_blocks(text):
    """(language, body, line that introduces it) of each fenced block, in
    order: the last text line above the block, if no block is between."""
    blocks = []
    lines = text.split("\n")
    last_text_line = ""
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            language = line[3:].strip()
            body = []
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                body.append(lines[i] + "\n")
                i += 1
            blocks.append((language, "".join(body), last_text_line))
            last_text_line = ""  # a line introduces only the block right after it
        elif line.strip():
            last_text_line = line
        i += 1
    return blocks


def section(document, heading):
    start = document.index(heading + "\n")
    end = document.find("\n## ", start + len(heading))
    return document[start:] if end < 0 else document[start:end]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--doc", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--public-headers", required=True)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--cc", required=True)
    parser.add_argument("--cxx-flags", default="")
    parser.add_argument("--linker-flags", default="")
    args = parser.parse_args()

    work = pathlib.Path(args.work_dir)
    shutil.rmtree(work, ignore_errors=True)
    prefix = work / "prefix"
    example = work / "example"
    wrappers = work / "compiler"
    example.mkdir(parents=True)
    wrappers.mkdir()
    subprocess.run([args.cmake, "--install", args.build_dir, "--prefix", str(prefix)],
                   check=True, stdout=subprocess.DEVNULL)

    # Only the library's own headers are installed, none of the layers' below.
    installed = sorted(str(p.relative_to(prefix / "include"))
                       for p in (prefix / "include").rglob("*") if p.is_file())
    public = pathlib.Path(args.public_headers)
    expected = sorted(str(p.relative_to(public)) for p in public.rglob("*.h"))
    if installed != expected:
        sys.exit("library doc test: installed headers %s, expected %s" % (installed, expected))

    # `c++` and `cc` on PATH are the build's compilers with the build's flags.
    for name, compiler, flags in (("c++", args.cxx, args.cxx_flags), ("cc", args.cc, "")):
        wrapper = wrappers / name
        wrapper.write_text('#!/bin/sh\nexec "%s" %s "$@" %s\n'
                           % (compiler, flags, args.linker_flags))
        wrapper.chmod(wrapper.stat().st_mode | stat.S_IEXEC)
    # Python cannot load a library built with the sanitizers.
    sections = [s for s in SECTIONS
                if not (s == "## The Python package" and "-fsanitize" in args.cxx_flags)]

    pc_files = list(prefix.rglob("kolt-help.pc"))
    if len(pc_files) != 1:
        sys.exit("library doc test: the install has %d kolt-help.pc files" % len(pc_files))
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join([str(prefix / "bin"), str(wrappers), env.get("PATH", "")])
    env["CMAKE_PREFIX_PATH"] = str(prefix)
    env["PKG_CONFIG_PATH"] = str(pc_files[0].parent)
    python_dirs = list(prefix.rglob("kolt_help"))
    if len(python_dirs) != 1:
        sys.exit("library doc test: the install has %d kolt_help packages" % len(python_dirs))
    env["PYTHONPATH"] = str(python_dirs[0].parent)
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    for name in ("CC", "CXX", "CFLAGS", "CXXFLAGS", "LDFLAGS", "CMAKE_GENERATOR",
                 "KOLT_HELP_LIBRARY", "LD_LIBRARY_PATH"):
        env.pop(name, None)

    document = pathlib.Path(args.doc).read_text(encoding="utf-8")
    failures = []
    blocks = [b for heading in sections for b in fenced_blocks(section(document, heading))]
    if follow(blocks, example, env, failures) == 0:
        failures.append("the example has no commands")
    if failures:
        sys.exit("library doc test:\n" + "\n\n".join(failures))


def follow(blocks, example, env, failures):
    """Writes each file that a block names, runs each sh block in example
    and compares what it prints with the text block after it; gives how
    many commands ran."""
    commands = None
    ran = 0
    for language, body, before in blocks:
        named = re.search(r"`([\w.-]+)`:$", before)
        if named:
            (example / named.group(1)).write_text(body, encoding="utf-8")
        elif language == "sh":
            result = subprocess.run(["bash", "-e", "-c", body], cwd=example, env=env,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            ran += 1
            commands = (body, result.stdout.decode("utf-8", "replace"))
            if result.returncode != 0:
                failures.append("%s\nfailed (%d):\n%s%s" % (
                    body, result.returncode, commands[1],
                    result.stderr.decode("utf-8", "replace")))
        elif language == "text" and commands is not None:
            if commands[1] != body:
                failures.append("%s\nprinted:\n%r\nthe document shows:\n%r"
                                % (commands[0], commands[1], body))
            commands = None
    return ran


if __name__ == "__main__":
    main()
