#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Whole-process benchmark of kolt against the machine's copy speed.

  run_bench.py --kolt build/release/src/kolt [--work DIR] [--runs N]
               [--rounds R] [--seed S] [--only NAME ...] [--keep]
               [--compare-kolt OTHER_KOLT]

For every generated source (make_source.py beside this file) it measures, in
one hyperfine run on the same file: kolt compiling it, `cp SOURCE COPY` and
`dd if=SOURCE of=COPY bs=1024` (a copy that writes 1 KiB at a time, like the
help file's buffer). It prints kolt's wall time, throughput and peak resident
memory, its ratio to each floor, the time per byte with process start taken
off, and for each adversarial kind the ratio between the full source and the
one at a tenth of its size.

It also reports kolt's user and system time (hyperfine's means) and the
number of write calls it makes (write and pwrite64, counted by strace -c).

Needs Python 3, hyperfine, GNU time (/usr/bin/time), strace, cp and dd: on
Debian `apt-get install hyperfine time strace`.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_source  # noqa: E402

REALISTIC_MEGABYTES = (1, 10, 50)
ADVERSARIAL = ("crossrefs", "names-asc", "names-desc", "names-rand", "forward-last",
               "paragraphs", "long-lines", "nameless")
# Targets, checked and reported, never enforced.
MOST_OF_DD = 0.6
MOST_OF_CP = 4.0
MOST_SCALING = 11.0
MOST_PER_BYTE_RATIO = 3.0
MOST_RESIDENT_MB = 16.0


def sources():
    """(file name, kind, scale, megabytes) of every benchmark source."""
    yield ("empty.txt", None, None, None)
    for mb in REALISTIC_MEGABYTES:
        yield ("realistic-%d.txt" % mb, "realistic", "full", mb)
    for kind in ADVERSARIAL:
        for scale in ("full", "tenth"):
            yield ("%s-%s.txt" % (kind, scale), kind, scale, None)


def generate(work, seed, wanted):
    for name, kind, scale, mb in sources():
        if wanted and name not in wanted and name != "empty.txt":
            continue
        path = os.path.join(work, name)
        if kind is None:
            open(path, "wb").close()
            continue
        data = make_source.make_source(kind, scale, mb or 1, seed).data()
        with open(path, "wb") as out:
            out.write(data)


def hyperfine(work, commands, runs):
    """Median and standard deviation in seconds of each command, one run."""
    report = os.path.join(work, "hyperfine.json")
    # At least `runs` runs, and as many more as fit in hyperfine's 3 seconds:
    # the small sources run for only a millisecond or so beyond process start.
    argv = ["hyperfine", "-N", "--style", "none", "--warmup", "3", "--min-runs", str(runs),
            "--export-json", report] + commands
    subprocess.run(argv, cwd=work, check=True, stdout=subprocess.DEVNULL)
    with open(report) as f:
        results = json.load(f)["results"]
    # The median: robust against the odd run disturbed by the rest of the machine.
    return [(r["median"], r["stddev"] or 0.0, r["user"], r["system"]) for r in results]


def write_calls(work, kolt, name):
    """How many write and pwrite64 calls kolt makes, as strace -c counts them."""
    report = os.path.join(work, "strace.txt")
    subprocess.run(["strace", "-c", "-e", "trace=write,pwrite64", "-o", report, kolt, name,
                    "out.hlp"], cwd=work, stdout=subprocess.DEVNULL, check=True)
    calls = 0
    with open(report) as f:
        for line in f:
            fields = line.split()
            if fields and fields[-1] in ("write", "pwrite64"):
                # % time, seconds, usecs/call, calls, [errors], syscall
                calls += int(fields[3])
    return calls


def peak_resident_mb(work, kolt, name, tries=3):
    """The largest peak resident set of a few runs, in MB (10^6 bytes)."""
    peak = 0
    for _ in range(tries):
        run = subprocess.run(["/usr/bin/time", "-f", "%M", kolt, name, "out.hlp"], cwd=work,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             check=True)
        peak = max(peak, int(run.stderr.strip().splitlines()[-1]))
    return peak * 1024 / 1e6


def kolt_output_is_quiet(work, kolt, name):
    """True when kolt prints nothing but its banner: the source compiled."""
    run = subprocess.run([kolt, name, "out.hlp"], cwd=work, capture_output=True)
    return run.returncode == 0 and b"Warning" not in run.stdout and b"Error" not in run.stdout


def measure(work, kolt, compare, runs, repeat, wanted):
    rows = {}
    for name, kind, scale, mb in sources():
        if wanted and name not in wanted and name != "empty.txt":
            continue
        commands = ["%s %s out.hlp" % (kolt, name), "cp %s copy.txt" % name,
                    "dd if=%s of=copy.txt bs=1024 status=none" % name]
        if compare:
            commands.append("%s %s out.hlp" % (compare, name))
        # The best of a few rounds: another program's burst on a shared
        # machine only ever makes a round slower.
        rounds = [hyperfine(work, commands, runs) for _ in range(max(1, repeat))]
        times = [min(r[i] for r in rounds) for i in range(len(commands))]
        rows[name] = {
            "bytes": os.path.getsize(os.path.join(work, name)),
            "kolt": times[0], "cp": times[1], "dd": times[2],
            "compare": times[3] if compare else None,
            "rss": peak_resident_mb(work, kolt, name),
            "writes": write_calls(work, kolt, name),
            "quiet": kolt_output_is_quiet(work, kolt, name),
        }
        print("measured %-24s %8.1f ms" % (name, times[0][0] * 1e3), file=sys.stderr)
    return rows


def scaling(full, tenth, empty, program):
    """(full - e) / (tenth - e), e the program's time on the empty source."""
    e = empty[program][0]
    return (full[program][0] - e) / max(tenth[program][0] - e, 1e-9)


def report(rows, compare):
    e = rows["empty.txt"]["kolt"][0]
    base = rows.get("realistic-50.txt") or rows.get("realistic-10.txt")
    base_per_byte = (base["kolt"][0] - e) / base["bytes"] if base else None
    print("Process start (empty source): %.2f ms" % (e * 1e3))
    print()
    head = ("%-22s %9s %12s %7s %7s %8s %7s %9s %9s %7s %7s %8s %7s %8s" %
            ("source", "MB", "kolt ms", "user", "sys", "MB/s", "RSS MB", "cp ms", "dd ms", "/cp",
             "/dd", "ns/B", "/real", "writes"))
    if compare:
        head += " %12s" % "other ms"
    print(head)
    for name, row in rows.items():
        mb = row["bytes"] / 1e6
        t, sd, user, system = row["kolt"]
        per_byte = (t - e) / row["bytes"] if row["bytes"] else 0.0
        line = ("%-22s %9.3f %7.1f±%-4.1f %7.1f %7.1f %8.1f %7.2f %9.1f %9.1f %7.2f %7.2f %8.2f %7s %8d" %
                (name, mb, t * 1e3, sd * 1e3, user * 1e3, system * 1e3, mb / t, row["rss"],
                 row["cp"][0] * 1e3, row["dd"][0] * 1e3, t / row["cp"][0], t / row["dd"][0],
                 per_byte * 1e9,
                 "%.2f" % (per_byte / base_per_byte) if base_per_byte and row["bytes"] else "-",
                 row["writes"]))
        if compare:
            line += " %7.1f±%-4.1f" % (row["compare"][0] * 1e3, row["compare"][1] * 1e3)
        if not row["quiet"]:
            line += "  (kolt printed a message)"
        print(line)
    print()
    # The same ratio for dd shows how far the file system itself scales.
    empty = rows["empty.txt"]
    print("%-16s %10s %10s %19s %15s %12s" % ("adversarial", "full ms", "tenth ms",
                                            "(full-e)/(tenth-e)", "same for dd", "bytes ratio"))
    for kind in ADVERSARIAL:
        full, tenth = rows.get(kind + "-full.txt"), rows.get(kind + "-tenth.txt")
        if not full or not tenth:
            continue
        print("%-16s %10.2f %10.2f %19.1f %15.1f %12.2f" %
              (kind, full["kolt"][0] * 1e3, tenth["kolt"][0] * 1e3,
               scaling(full, tenth, empty, "kolt"), scaling(full, tenth, empty, "dd"),
               full["bytes"] / tenth["bytes"]))
    print()
    print("Targets: realistic-50 /dd <= %.1f and /cp <= %.0f; scaling <= %.0f; /real <= %.0f; "
          "RSS <= %.0f MB" % (MOST_OF_DD, MOST_OF_CP, MOST_SCALING, MOST_PER_BYTE_RATIO,
                             MOST_RESIDENT_MB))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kolt", required=True, help="the kolt binary to measure")
    parser.add_argument("--compare-kolt", help="a second kolt binary, timed in the same runs")
    parser.add_argument("--work", help="directory for sources and copies (default: a new one "
                        "in the system's temporary directory, removed afterwards)")
    parser.add_argument("--runs", type=int, default=10, help="the fewest runs of each command")
    parser.add_argument("--rounds", type=int, default=1,
                        help="measure each source this many times and keep the fastest round")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", nargs="*", default=[], help="source file names to measure")
    parser.add_argument("--keep", action="store_true", help="reuse sources already in --work")
    args = parser.parse_args(argv)
    for tool in ("hyperfine", "strace", "cp", "dd"):
        if shutil.which(tool) is None:
            raise SystemExit("%s is missing (Debian: apt-get install hyperfine strace)" % tool)
    if not os.path.exists("/usr/bin/time"):
        raise SystemExit("/usr/bin/time is missing (Debian: apt-get install time)")
    kolt = os.path.abspath(args.kolt)
    compare = os.path.abspath(args.compare_kolt) if args.compare_kolt else None
    work = args.work or tempfile.mkdtemp(prefix="kolt-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        if not args.keep:
            generate(work, args.seed, set(args.only))
        print("kolt %s; at least %d runs each; work directory %s" % (kolt, args.runs, work))
        rows = measure(work, kolt, compare, args.runs, args.rounds, set(args.only))
        report(rows, compare)
    finally:
        if not args.work:
            shutil.rmtree(work)


if __name__ == "__main__":
    main(sys.argv[1:])
