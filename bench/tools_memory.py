#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Peak memory of kolt-dump (each mode) and of kolt-view's loading against
the size of the help file, at three sizes (GNU time, apt-get install time).

  tools_memory.py --kolt K --dump D --view V [--megabytes 8 32 128] [--work DIR]

For each size a realistic help source of that many MiB (make_source.py) is
compiled by kolt, then each program runs on the help file with standard
output to /dev/null; the figure is the peak resident set of that process
(GNU time's maximum resident set size). The viewer is run without a terminal: it maps and
checks the whole file, then refuses to take a screen over, so its peak is
that of loading. The dump tool's memory should not grow with the file (the
topics are of one size at every size); the viewer's grows by the index and a
position a topic only.
"""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


# GNU time reports the program's own peak: the rusage of a child that this
# script forked would count the script's pages from before the exec.
def peak_kib(command):
    with tempfile.NamedTemporaryFile("r") as report:
        done = subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%M %x", *command],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, check=False)
        kib, code = report.read().split()[-2:]
    return int(kib), int(code)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kolt", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--view", required=True)
    parser.add_argument("--megabytes", type=float, nargs="+", default=[8, 32, 128])
    parser.add_argument("--work")
    options = parser.parse_args()
    for program in ("kolt", "dump", "view"):
        setattr(options, program, os.path.abspath(getattr(options, program)))
    work = options.work or tempfile.mkdtemp(prefix="kolt-tools-memory-")
    os.makedirs(work, exist_ok=True)

    print(f"{'help file':>12} {'program':<18} {'peak RSS':>10} {'RSS/file':>9} exit")
    for megabytes in options.megabytes:
        # Short names: kolt cuts a base name to 8 bytes.
        source = os.path.join(work, f"m{megabytes:g}.txt")
        subprocess.run([sys.executable, os.path.join(HERE, "make_source.py"), "realistic",
                        "--megabytes", str(megabytes), source], check=True)
        subprocess.run([options.kolt, source], check=True, stdout=subprocess.DEVNULL,
                       cwd=work)
        help_file = source[:-4] + ".hlp"
        size = os.path.getsize(help_file)
        runs = [
            ("kolt-dump", [options.dump, help_file]),
            ("kolt-dump --json", [options.dump, "--json", help_file]),
            ("kolt-dump --check", [options.dump, "--check", help_file]),
            ("kolt-view (load)", [options.view, help_file]),
        ]
        for name, command in runs:
            kib, code = peak_kib(command)
            print(f"{size / 2**20:>9.1f} MiB {name:<18} {kib / 1024:>6.1f} MiB {kib * 1024 / size:>8.2f}x"
                  f" {code}")
    if not options.work:
        print(f"(files in {work})")


if __name__ == "__main__":
    main()
