#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""kolt-check against the real kolt, on generated help sources.

For each source (the seeded sources of tests/model/source_generator.py and
its hand-picked edge sources) kolt compiles it and kolt-check reports on it
as JSON. They must agree:

- kolt fails exactly when kolt-check has an error that stops it, and that
  error carries kolt's text and the line number kolt prints with it;
- when kolt goes through, its warnings are kolt-check's undefined-reference
  texts, with the same line number;
- the place kolt-check gives is where kolt stops: the source cut after that
  line still fails with the same message, and cut before it compiles.

    compiler_agreement.py --kolt build/debug/src/kolt \\
        --check build/debug/tools/check/kolt-check --seeds 300
"""

from __future__ import annotations

import argparse
import codecs
import concurrent.futures
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "model"))

import source_generator  # noqa: E402

MESSAGE = re.compile(rb"(Error|Warning): OUT\.HLP(?:\((-?\d+)\): (.*?)\r\n| (.*))", re.S)


def run_kolt(kolt: str, source: bytes) -> tuple[int, list[tuple[str, int, bytes]]]:
    """Exit code and messages (kind, line number or 0, text) of kolt on the source."""
    with tempfile.TemporaryDirectory(prefix="kolt-agree-") as directory:
        folder = pathlib.Path(directory)
        (folder / "src.txt").write_bytes(source)
        done = subprocess.run([kolt, "src.txt", "out.hlp"], cwd=folder, capture_output=True, timeout=120)
    output = done.stdout.split(b"\r\n", 2)[2]  # after the banner
    messages = []
    while output:
        found = MESSAGE.match(output)
        if not found:
            raise AssertionError(f"unexpected output from kolt: {output!r}")
        kind = found.group(1).decode()
        if found.group(2) is not None:
            messages.append((kind, int(found.group(2)), found.group(3)))
        else:
            messages.append((kind, 0, found.group(4)))
        output = output[found.end():]
    return done.returncode, messages


def run_check(check: str, source: bytes) -> list[dict]:
    with tempfile.TemporaryDirectory(prefix="kolt-agree-") as directory:
        folder = pathlib.Path(directory)
        (folder / "src.txt").write_bytes(source)
        done = subprocess.run([check, "--format", "json", "src.txt"], cwd=folder, capture_output=True,
                              timeout=120)
    if done.returncode not in (0, 1) or done.stderr:
        raise AssertionError(f"kolt-check ended with {done.returncode}: {done.stderr!r}")
    return json.loads(done.stdout)["sources"][0]["diagnostics"]


def as_json_text(data: bytes) -> str:
    """kolt's bytes as kolt-check's JSON gives them: UTF-8 where they are,
    every other byte as its code page 437 character."""
    return data.decode("utf-8", errors="cp437-byte")


codecs.register_error("cp437-byte", lambda error: (error.object[error.start:error.start + 1].decode("cp437"),
                                                   error.start + 1))


def line_starts(source: bytes) -> list[int]:
    starts = [0]
    i = 0
    while i < len(source):
        if source[i:i + 2] == b"\r\n":
            i += 2
            starts.append(i)
        elif source[i] in b"\r\n":
            i += 1
            starts.append(i)
        else:
            i += 1
    return starts


def reader_line_starts(source: bytes) -> list[int]:
    """Where kolt's own lines begin: after a CR and the byte it drops, or
    after an LF in a source without any CR."""
    if b"\r" in source:
        ends = [i + 2 for i, byte in enumerate(source) if byte == 13]
    else:
        ends = [i + 1 for i, byte in enumerate(source) if byte == 10]
    return [0] + [min(end, len(source)) for end in ends]


def agreement(kolt: str, check: str, source: bytes) -> list[str]:
    problems = []
    code, messages = run_kolt(kolt, source)
    diagnostics = run_check(check, source)
    stops = [d for d in diagnostics if d["stops_compiler"]]
    errors = [m for m in messages if m[0] == "Error"]
    if code == 1:
        if len(stops) != 1 or len(errors) != 1:
            return [f"kolt failed with {messages}, kolt-check stops at {stops}"]
        stop = stops[0]
        _, line, text = errors[0]
        if stop["text"] != as_json_text(text):
            problems.append(f"kolt says {text!r}, kolt-check {stop['text']!r}")
        if max(stop["compiler_line"], 0) != line:
            problems.append(f"kolt prints line {line}, kolt-check says it prints {stop['compiler_line']}")
        # Cut where kolt's lines begin, so that each part ends with a line end.
        starts = line_starts(source)
        boundaries = reader_line_starts(source)
        at = stop["line"]
        end_of_line = starts[at] if at < len(starts) else len(source)
        after = source[:min([b for b in boundaries if b >= end_of_line] + [len(source)])]
        before = source[:max(b for b in boundaries if b <= starts[at - 1])]
        cut_code, cut_messages = run_kolt(kolt, after)
        if cut_code != 1 or cut_messages[-1][2] != text:
            problems.append(f"cut after line {at}, kolt gives {cut_code} {cut_messages}")
        cut_code, cut_messages = run_kolt(kolt, before)
        if cut_code != 0:
            problems.append(f"cut before line {at}, kolt gives {cut_code} {cut_messages}")
    elif code == 0:
        if stops or any(d["severity"] == "error" for d in diagnostics):
            problems.append(f"kolt went through, kolt-check has errors {stops}")
        undefined = {(d["text"], d["compiler_line"]) for d in diagnostics
                     if d["id"] == "undefined-reference"}
        warned = {(as_json_text(text), line) for kind, line, text in messages if kind == "Warning"}
        if {(t, max(n, 0)) for t, n in undefined} != warned:
            problems.append(f"kolt warns {sorted(warned)}, kolt-check {sorted(undefined)}")
    else:
        problems.append(f"kolt ended with {code}")
    return problems


def check_seed(kolt: str, check: str, seed: int) -> tuple[int, list[str]]:
    return seed, agreement(kolt, check, source_generator.generate(seed)[0])


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kolt", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--seeds", type=int, default=300)
    parser.add_argument("--start", type=int, default=0)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    kolt = str(pathlib.Path(args.kolt).resolve())
    check = str(pathlib.Path(args.check).resolve())

    failed = False
    for name, source in source_generator.edge_sources():
        for problem in agreement(kolt, check, source):
            failed = True
            print(f"edge source '{name}': {problem}")
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(check_seed, kolt, check, seed)
                for seed in range(args.start, args.start + args.seeds)]
        for job in jobs:
            seed, problems = job.result()
            for problem in problems:
                failed = True
                print(f"seed {seed}: {problem}")
    if not failed:
        print(f"kolt-check agrees with kolt on {args.seeds} seeds and the edge sources")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
