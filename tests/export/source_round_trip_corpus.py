#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""The way back over generated sources: every help file that kolt writes
from a generated source is exported to a source, which kolt must compile
into the same bytes, and the export must exit 0 and say nothing.

Besides the generator's own sources, each seed gives one whose lines are
stretched to the line reader's limit of 253 bytes (text repeated, headers
given more names), so that every line of the help file's source stood at
or near the limit.

    source_round_trip_corpus.py --kolt build/debug/src/kolt \\
        --export build/debug/tools/export/kolt-export --seeds 400
"""

from __future__ import annotations

import argparse
import concurrent.futures
import os
import pathlib
import random
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "model"))

import source_generator  # noqa: E402

LIMIT = 253


def stretched_line(line: bytes, width: int, tag: bytes) -> bytes:
    if line.lstrip(b" \x08").startswith(b"."):
        count = 0
        while True:
            name = b",S" + tag + b"_" + str(count).encode()
            if len(line) + len(name) > width:
                return line
            line += name
            count += 1
    if not line or line.startswith(b";") or line == b"\x1a":
        return line
    body = line.lstrip(b" ")
    while len(line) + 1 + len(body) <= width:
        line += b" " + body
    return line + b"x" * max(0, width - len(line))


def stretched_source(seed: int) -> bytes:
    generator = source_generator.SourceGenerator(seed)
    rng = random.Random(seed * 7919 + 1)
    lines = generator.ordinary_lines()
    out = []
    for number, line in enumerate(lines):
        width = LIMIT - rng.choice([0, 0, 0, 1, 2, 7])
        out.append(stretched_line(line, width, b"%d_%d" % (seed, number)))
    return b"\r\n".join(out) + b"\r\n"


def run(program: str, arguments: list[str], directory: str) -> subprocess.CompletedProcess:
    return subprocess.run([program, *arguments], cwd=directory, capture_output=True, timeout=120)


def round_trip(kolt: str, export: str, name: str, source: bytes) -> str | None:
    """None when kolt refuses the source, "" when the way back holds; else why not."""
    with tempfile.TemporaryDirectory(prefix="kolt-way-back-") as directory:
        pathlib.Path(directory, "src.txt").write_bytes(source)
        if run(kolt, ["src.txt", "out.hlp"], directory).returncode != 0:
            return None
        exported = run(export, ["out.hlp", "--to", "source", "-o", "back.txt"], directory)
        if exported.returncode != 0 or exported.stderr:
            return f"{name}: kolt-export exits {exported.returncode}: {exported.stderr.decode(errors='replace')}"
        compiled = run(kolt, ["back.txt", "back.hlp"], directory)
        if compiled.returncode != 0:
            return f"{name}: the source written does not compile: {compiled.stdout.decode(errors='replace')}"
        original = pathlib.Path(directory, "out.hlp").read_bytes()
        again = pathlib.Path(directory, "back.hlp").read_bytes()
        if original != again:
            at = next((i for i, (a, b) in enumerate(zip(original, again)) if a != b),
                      min(len(original), len(again)))
            return f"{name}: the help file comes back different from offset {at}"
    return ""


def cases(seeds: int):
    for seed in range(seeds):
        yield f"seed {seed}", source_generator.SourceGenerator(seed).build()[0]
        yield f"seed {seed} stretched", stretched_source(seed)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kolt", required=True)
    parser.add_argument("--export", required=True)
    parser.add_argument("--seeds", type=int, default=400)
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    options = parser.parse_args()
    options.kolt = os.path.abspath(options.kolt)
    options.export = os.path.abspath(options.export)
    failures = []
    compiled = 0
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        futures = [pool.submit(round_trip, options.kolt, options.export, name, source)
                   for name, source in cases(options.seeds)]
        for future in futures:
            failure = future.result()
            compiled += failure is not None
            if failure:
                failures.append(failure)
    for failure in failures:
        print(failure)
    print(f"{2 * options.seeds} sources, {compiled} that kolt compiles, "
          f"{len(failures)} of them that do not come back")
    # Most generated sources compile: a corpus that stopped compiling would
    # prove nothing.
    return 1 if failures or compiled < options.seeds else 0


if __name__ == "__main__":
    sys.exit(main())
