#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Times kolt-export on a large help file: 16,000 topics and about 70 MB,
each topic of one name with wrapped and unwrapped paragraphs and about five
cross-references. Builds the source, compiles it with kolt, then exports it
to each form and reports the wall time and the peak resident memory (GNU
time), so that memory can be seen not to grow with the file.

  export_bench.py --kolt KOLT --export KOLT_EXPORT [--topics N] [--work DIR]
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_source  # noqa: E402


def make(topics, bytes_per_topic, seed=18):
    rng = random.Random(seed)
    src = make_source.Source()
    for topic in range(topics):
        src.line(".topic Topic%d=%d" % (topic, 10 + topic))
        marks = make_source.realistic_marks(topic, topics, rng)
        start = src.size
        while src.size - start < bytes_per_topic:
            make_source.wrapped_paragraph(src, rng, marks)
            src.line()
            make_source.unwrapped_paragraph(src, rng, marks)
            src.line()
    return src.data()


def measure(command):
    started = time.monotonic()
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, capture_output=True, text=True)
    elapsed = time.monotonic() - started
    if result.returncode not in (0, 1):
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr))
    peak_kib = int(result.stderr.strip().splitlines()[-1])
    return elapsed, peak_kib


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kolt", required=True)
    parser.add_argument("--export", required=True)
    parser.add_argument("--topics", type=int, default=16000)
    parser.add_argument("--bytes-per-topic", type=int, default=4300)
    parser.add_argument("--work")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="kolt-export-bench-")
    os.makedirs(work, exist_ok=True)
    source = os.path.join(work, "large.txt")
    with open(source, "wb") as out:
        out.write(make(args.topics, args.bytes_per_topic))
    subprocess.run([args.kolt, source, os.path.join(work, "large.hlp")], check=True,
                   stdout=subprocess.DEVNULL)
    help_file = os.path.join(work, "large.hlp")
    print("help file: %d topics, %.1f MB" % (args.topics, os.path.getsize(help_file) / 1e6))
    for kind, output in (("html", "site"), ("html", "page"), ("markdown", "large.md"),
                         ("text", "large-text.txt"), ("source", "large-source.txt")):
        command = [args.export, help_file, "--to", kind, "-o", os.path.join(work, output),
                   "--force"]
        if output == "page":
            command.append("--single-page")
        elapsed, peak = measure(command)
        label = kind + (" --single-page" if output == "page" else "")
        print("%-20s %6.2f s  %7.1f MB peak" % (label, elapsed, peak / 1024))


if __name__ == "__main__":
    main()
