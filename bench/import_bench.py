#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Times kolt-import on a large Markdown document against kolt itself on the
source the import makes, both per byte of their input, and reports the peak
resident memory (GNU time) of each run beside the input's size.

The document has as many sections as asked (a level-2 heading each), each
with paragraphs holding links to other sections, emphasis and code, a
nested list, a table and a code block.

  import_bench.py --kolt KOLT --import KOLT_IMPORT [--sections N] [--work DIR]
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

WORDS = ("help topic viewer context number link index source compile text "
         "window keyboard screen file menu option value line page").split()


def sentence(rng, sections):
    words = [rng.choice(WORDS) for _ in range(rng.randint(6, 14))]
    if rng.random() < 0.5:
        target = rng.randrange(sections)
        words.insert(rng.randrange(len(words)), "[section %d](#section-%d)" % (target, target))
    if rng.random() < 0.3:
        words.insert(rng.randrange(len(words)), "`code`")
    if rng.random() < 0.3:
        words.insert(rng.randrange(len(words)), "*emphasis*")
    return " ".join(words).capitalize() + "."


def make(sections, seed=26):
    rng = random.Random(seed)
    out = ["# The manual\n\nThe text before the first section.\n"]
    for section in range(sections):
        out.append("## Section %d\n" % section)
        for _ in range(3):
            out.append(" ".join(sentence(rng, sections) for _ in range(4)) + "\n")
        out.append("- first item, %s\n  1. nested %s\n- second item\n"
                   % (sentence(rng, sections), sentence(rng, sections)))
        out.append("| key | what it does |\n|-----|-------------:|\n| F1 | %s |\n"
                   % sentence(rng, 1))
        out.append("```\nmake all\n\tinstall -m 644 file.hlp /usr/share/help\n```\n")
    return "\n".join(out).encode()


def measure(command):
    started = time.monotonic()
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, capture_output=True, text=True)
    elapsed = time.monotonic() - started
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr[-2000:]))
    return elapsed, int(result.stderr.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kolt", required=True)
    parser.add_argument("--import", dest="importer", required=True)
    parser.add_argument("--sections", type=int, default=16000)
    parser.add_argument("--work")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="kolt-import-bench-")
    os.makedirs(work, exist_ok=True)
    markdown = os.path.join(work, "large.md")
    with open(markdown, "wb") as out:
        out.write(make(args.sections))
    source = os.path.join(work, "large.txt")
    size = os.path.getsize(markdown)
    rows = []
    elapsed, peak = measure([args.importer, markdown, "-o", source])
    rows.append(("kolt-import --to source", size, elapsed, peak))
    elapsed, peak = measure([args.importer, "--to", "help", markdown, "-o",
                             os.path.join(work, "direct.hlp")])
    rows.append(("kolt-import --to help", size, elapsed, peak))
    source_size = os.path.getsize(source)
    elapsed, peak = measure([args.kolt, source, os.path.join(work, "large.hlp")])
    rows.append(("kolt (the imported source)", source_size, elapsed, peak))
    print("%-28s %10s %8s %10s %10s" % ("run", "input MB", "seconds", "MB/s", "peak MB"))
    for name, bytes_in, seconds, peak_kib in rows:
        print("%-28s %10.1f %8.2f %10.1f %10.1f"
              % (name, bytes_in / 1e6, seconds, bytes_in / 1e6 / seconds, peak_kib / 1024))


if __name__ == "__main__":
    main()
