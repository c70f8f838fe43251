#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Instructions (valgrind --tool=callgrind) of the readers of one help file
against compiling it: kolt-dump --json, and the Python package reading every
topic's paragraphs, cross-references and context numbers.

  readers_instructions.py --kolt K --dump D --library LIBKOLT_HELP [--megabytes 5] [--work DIR]

A realistic source of that many MB (make_source.py) is compiled by kolt and
each reader runs on the help file, standard output to /dev/null. The Python
figures are /usr/bin/python3 running READ_EVERY_TOPIC with the package from
this tree (or --package DIR), byte-compiled beforehand as an installed one
is, and the same interpreter only importing it (its start and the
import, which the first figure holds too); a pure-Python floor makes as many
named tuples and bytes slices as the package hands out, with no library.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = os.path.join(HERE, "..", "src", "help", "python")

# What a program that reads every topic does with what it is given.
READ_EVERY_TOPIC = """
import sys
from kolt_help import HelpFile
with HelpFile(sys.argv[1]) as help_file:
    for topic in help_file:
        topic.context_numbers
        for paragraph in topic.paragraphs:
            paragraph.wrapped, paragraph.text
        for reference in topic.cross_references:
            reference.offset, reference.length, reference.target, reference.resolved
"""

IMPORT_ONLY = "import kolt_help\n"

# The same objects made and read in Python alone: the counts come from the
# file, through the package, before the measured run.
FLOOR = """
import sys
from collections import namedtuple
Paragraph = namedtuple("Paragraph", "wrapped text")
CrossReference = namedtuple("CrossReference", "offset length target resolved")
new = tuple.__new__
topics, paragraphs, references = map(int, sys.argv[1:4])
text = b"x" * 2048
for _ in range(topics):
    numbers = (1, 2, 3)
    for p in [new(Paragraph, (True, text[0:300])) for _ in range(paragraphs // topics)]:
        p.wrapped, p.text
    for r in [new(CrossReference, (1, 2, 3, True)) for _ in range(references // topics)]:
        r.offset, r.length, r.target, r.resolved
"""

COUNTS = """
import sys
from kolt_help import HelpFile
t = p = r = 0
for topic in HelpFile(sys.argv[1]):
    t, p, r = t + 1, p + len(topic.paragraphs), r + len(topic.cross_references)
print(t, p, r)
"""


def instructions(command, env=None):
    with tempfile.NamedTemporaryFile() as out:
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.name,
                               *command], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True, env=env, check=True)
    return int(re.search(r"refs:\s+([\d,]+)", done.stderr).group(1).replace(",", ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kolt", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--library", required=True, help="libkolt-help.so.1 to load")
    parser.add_argument("--megabytes", type=int, default=5)
    parser.add_argument("--package", default=PACKAGE,
                        help="the folder that holds kolt_help (another version to compare)")
    parser.add_argument("--work")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="kolt-readers-")
    os.makedirs(work, exist_ok=True)
    source = os.path.join(work, "realistic.txt")
    subprocess.run([sys.executable, os.path.join(HERE, "make_source.py"), "realistic", source,
                    "--megabytes", str(args.megabytes)], check=True)
    # The driver lists the output's folder: compile into one of its own.
    compiled = os.path.join(work, "compiled")
    os.makedirs(compiled, exist_ok=True)
    help_file = os.path.join(compiled, "realistic.hlp")
    compile_cost = instructions([os.path.abspath(args.kolt), source, help_file])
    dump = instructions([args.dump, "--json", help_file])
    # Installed, the package is byte-compiled: its source is not compiled
    # again at every start, whatever PYTHONDONTWRITEBYTECODE says.
    package = os.path.join(work, "package")
    shutil.rmtree(package, ignore_errors=True)
    shutil.copytree(os.path.join(args.package, "kolt_help"), os.path.join(package, "kolt_help"))
    subprocess.run(["/usr/bin/python3", "-m", "compileall", "-q", package], check=True)
    env = dict(os.environ, KOLT_HELP_LIBRARY=os.path.abspath(args.library),
               PYTHONPATH=package)
    scripts = {}
    for name, text in (("read", READ_EVERY_TOPIC), ("import", IMPORT_ONLY),
                       ("floor", FLOOR), ("counts", COUNTS)):
        scripts[name] = os.path.join(work, name + ".py")
        with open(scripts[name], "w") as script:
            script.write(text)
    counts = subprocess.run(["/usr/bin/python3", scripts["counts"], help_file], env=env,
                            stdout=subprocess.PIPE, text=True, check=True).stdout.split()
    read = instructions(["/usr/bin/python3", scripts["read"], help_file], env)
    start = instructions(["/usr/bin/python3", scripts["import"]], env)
    floor = instructions(["/usr/bin/python3", scripts["floor"], *counts])
    print("help file: %s (%d bytes); topics, paragraphs, cross-references: %s"
          % (help_file, os.path.getsize(help_file), ", ".join(counts)))
    print("%-34s %14s %10s" % ("", "instructions", "x dump"))
    for name, value in (("kolt (the compile)", compile_cost), ("kolt-dump --json", dump),
                        ("python3, read every topic", read),
                        ("python3, import kolt_help only", start),
                        ("python3, the objects alone", floor)):
        print("%-34s %14s %10.2f" % (name, format(value, ","), value / dump))
    print("kolt-dump --json against the compile: %.2f" % (dump / compile_cost))


if __name__ == "__main__":
    main()
