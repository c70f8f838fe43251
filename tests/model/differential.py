#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Differential test: the real kolt against the model, on generated sources.

For each seed the generated source is written to a fresh directory as
src.txt, kolt runs there as `kolt src.txt out.hlp`, and the model predicts
the same run. Standard output after the two banner lines, the exit code and
every byte of the help file (or its absence) must agree.

    differential.py --binary build/debug/src/kolt --seeds 3000
    differential.py --seed 1234 --show        # print one generated source
    differential.py --seed 1234 --minimize    # shrink a failing source

Exit status 0 when every seed agrees, 1 on the first difference (or, with
--keep-going, after reporting all of them).
"""

from __future__ import annotations

import argparse
import concurrent.futures
import dataclasses
import os
import pathlib
import subprocess
import sys
import tempfile

# Leave no byte-code caches in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import kolt_model  # noqa: E402
import source_generator  # noqa: E402

SOURCE_FILE = "src.txt"
HELP_FILE = "out.hlp"


@dataclasses.dataclass
class Observed:
    output: bytes
    exit_code: int
    help_file: bytes | None
    stray_files: list[str]


def strip_banner(output: bytes) -> bytes | None:
    cut = 0
    for _ in range(2):
        end = output.find(b"\r\n", cut)
        if end < 0:
            return None
        cut = end + 2
    return output[cut:]


def run_binary(binary: str, arguments: list[str], files: dict[str, bytes]) -> Observed:
    with tempfile.TemporaryDirectory(prefix="kolt-model-") as directory:
        folder = pathlib.Path(directory)
        for name, content in files.items():
            (folder / name).write_bytes(content)
        try:
            completed = subprocess.run(
                [binary, *arguments], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120
            )
        except subprocess.TimeoutExpired:
            return Observed(b"<no end after 120 s>", -1, None, [])
        output = strip_banner(completed.stdout)
        if output is None:
            output = b"<no banner> " + completed.stdout
        if completed.stderr:
            output += b"<stderr> " + completed.stderr
        help_path = folder / HELP_FILE
        help_file = help_path.read_bytes() if help_path.exists() else None
        stray = sorted(p.name for p in folder.iterdir() if p.name not in files and p.name != HELP_FILE)
        return Observed(output, completed.returncode, help_file, stray)


def hex_lines(data: bytes, start: int, end: int) -> list[str]:
    lines = []
    for offset in range(start - start % 16, min(end, len(data)), 16):
        chunk = data[offset : offset + 16]
        text = "".join(chr(b) if 32 <= b < 127 else "." for b in chunk)
        lines.append(f"  {offset:08x}  {chunk.hex(' '):<47}  {text}")
    return lines


def hex_diff(label: str, expected: bytes | None, actual: bytes | None) -> str:
    if expected is None or actual is None:
        return f"{label}: model {'absent' if expected is None else f'{len(expected)} bytes'}, " \
               f"kolt {'absent' if actual is None else f'{len(actual)} bytes'}"
    first = next((i for i in range(min(len(expected), len(actual))) if expected[i] != actual[i]),
                 min(len(expected), len(actual)))
    start, end = max(0, first - 32), first + 48
    report = [f"{label}: first difference at offset {first} (model {len(expected)} bytes, kolt {len(actual)} bytes)",
              " model:", *hex_lines(expected, start, end), " kolt:", *hex_lines(actual, start, end)]
    return "\n".join(report)


def differences(expected: kolt_model.Outcome, observed: Observed) -> list[str]:
    found = []
    if expected.output != observed.output:
        found.append(hex_diff("standard output", expected.output, observed.output))
    if expected.exit_code != observed.exit_code:
        found.append(f"exit code: model {expected.exit_code}, kolt {observed.exit_code}")
    if expected.help_file != observed.help_file:
        found.append(hex_diff("help file", expected.help_file, observed.help_file))
    if observed.stray_files:
        found.append(f"unexpected files: {observed.stray_files}")
    return found


def compare_source(binary: str, source: bytes) -> list[str]:
    expected = kolt_model.compile_source(source)
    observed = run_binary(binary, [SOURCE_FILE, HELP_FILE], {SOURCE_FILE: source})
    return differences(expected, observed)


def check_seed(binary: str, seed: int) -> tuple[int, str, list[str]]:
    source, plan = source_generator.generate(seed)
    line_ends = source.count(b"\r") + source.count(b"\n")
    description = (f"line ends {plan.line_ends}, error {plan.error}, kind {plan.kind}, "
                   f"{len(source)} bytes, {line_ends} line-end bytes")
    return seed, description, compare_source(binary, source)


def driver_cases(binary: str) -> list[str]:
    """The few command lines that do not compile anything."""
    found = []
    cases = [([], {}), (["/?", "x"], {}), (["missing"], {}), (["a.b.c"], {})]
    for arguments, files in cases:
        model_files = {kolt_model.upper_case_ascii(k.encode()): v for k, v in files.items()}
        expected = kolt_model.run_program([a.encode() for a in arguments], model_files)
        observed = run_binary(binary, arguments, files)
        for difference in differences(expected, observed):
            found.append(f"command line {arguments}: {difference}")
    return found


def split_lines(source: bytes) -> list[bytes]:
    pieces, start = [], 0
    for i, byte in enumerate(source):
        if byte == 0x0A or (byte == 0x0D and source[i + 1 : i + 2] != b"\n"):
            pieces.append(source[start : i + 1])
            start = i + 1
    if start < len(source):
        pieces.append(source[start:])
    return pieces


def minimize(binary: str, source: bytes) -> bytes:
    """Greedy removal of source lines while the difference stays."""
    pieces = split_lines(source)
    chunk = max(1, len(pieces) // 2)
    while chunk >= 1:
        i, changed = 0, False
        while i < len(pieces):
            trial = pieces[:i] + pieces[i + chunk :]
            if compare_source(binary, b"".join(trial)):
                pieces, changed = trial, True
            else:
                i += chunk
        if not changed:
            chunk //= 2
    return b"".join(pieces)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.environ.get("KOLT_BINARY"), help="the kolt binary (or KOLT_BINARY)")
    parser.add_argument("--seeds", type=int, default=300, help="number of seeds to run")
    parser.add_argument("--start", type=int, default=0, help="first seed")
    parser.add_argument("--seed", type=int, help="run only this seed")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--keep-going", action="store_true", help="report every differing seed")
    parser.add_argument("--show", action="store_true", help="with --seed: print the source and exit")
    parser.add_argument("--minimize", action="store_true", help="with --seed: shrink a failing source")
    args = parser.parse_args()

    if args.seed is not None and args.show:
        sys.stdout.buffer.write(source_generator.generate(args.seed)[0])
        return 0
    if not args.binary:
        parser.error("give --binary or set KOLT_BINARY")
    binary = str(pathlib.Path(args.binary).resolve())

    if args.seed is not None and args.minimize:
        source = source_generator.generate(args.seed)[0]
        if not compare_source(binary, source):
            print(f"seed {args.seed}: no difference")
            return 0
        small = minimize(binary, source)
        print(f"seed {args.seed}: minimal source ({len(small)} bytes): {small!r}")
        for difference in compare_source(binary, small):
            print(difference)
        return 1

    failures = driver_cases(binary)
    for name, source in source_generator.edge_sources():
        failures += [f"edge source '{name}': {difference}" for difference in compare_source(binary, source)]
    for failure in failures:
        print(failure)
    seeds = [args.seed] if args.seed is not None else range(args.start, args.start + args.seeds)
    failed = bool(failures)
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(check_seed, binary, seed) for seed in seeds]
        for job in jobs:
            seed, description, found = job.result()
            if not found:
                continue
            failed = True
            print(f"seed {seed} differs ({description})")
            for difference in found:
                print(difference)
            sys.stdout.flush()
            if not args.keep_going:
                for pending in jobs:
                    pending.cancel()
                return 1
    if not failed:
        print(f"{len(seeds)} seeds agree (from {seeds[0]} to {seeds[-1]})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
