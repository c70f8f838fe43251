#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""kolt-format's promise over corpora: every layout it writes compiles, with
the real kolt, into the same help file byte for byte and the same messages
and exit code as the source did, and laying the layout out again changes
nothing. A source it refuses must be one that is not UTF-8 text or that kolt
refuses.

The sources: the model test's generated ones (and its edge cases), every
help source of the repository (examples, test data, editors' fixtures, the
compiler's fuzzing seeds), and sources made from the system's manual pages
(each page one topic, its roff requests left out, its text lines as they
are), each at several widths.

    format_corpus.py --kolt build/debug/src/kolt \\
        --format build/debug/tools/format/kolt-format --seeds 300 --manual-pages 150
"""

from __future__ import annotations

import argparse
import concurrent.futures
import gzip
import os
import pathlib
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "model"))

import source_generator  # noqa: E402

WIDTHS = (78, 40, 12)
REPOSITORY_SOURCES = [
    "examples/*.txt", "examples/python/*.txt", "tests/data/**/*.txt", "tests/editors/*.txt",
    "tests/tools/package/**/*.txt", "fuzz/corpus/compile/*", "fuzz/corpus/check_source/*",
]
NOT_SOURCES = {"expected.txt", "CMakeLists.txt"}


def run(program: str, arguments: list[str], directory: str) -> subprocess.CompletedProcess:
    return subprocess.run([program, *arguments], cwd=directory, capture_output=True, timeout=300)


def compiled(kolt: str, directory: str) -> tuple[int, bytes, bytes | None]:
    """kolt's exit code, its output after the banner, and the help file."""
    result = run(kolt, ["src.txt", "out.hlp"], directory)
    help_file = pathlib.Path(directory, "out.hlp")
    output = result.stdout.split(b"\r\n", 2)[-1]
    return result.returncode, output, help_file.read_bytes() if help_file.exists() else None


def is_text(source: bytes) -> bool:
    if b"\0" in source:
        return False
    try:
        source.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return True


def check(kolt: str, formatter: str, name: str, source: bytes, width: int) -> str | None:
    """None when the layout is the source itself, "" when the promise holds
    for a layout that differs; else what broke it."""
    with tempfile.TemporaryDirectory(prefix="kolt-format-") as directory:
        before = pathlib.Path(directory, "before")
        after = pathlib.Path(directory, "after")
        before.mkdir()
        after.mkdir()
        (before / "src.txt").write_bytes(source)
        laid = run(formatter, [f"--width={width}", "-o", str(after / "src.txt"), "src.txt"],
                   str(before))
        original = compiled(kolt, str(before))
        if laid.returncode != 0:
            if laid.returncode == 2 and (not is_text(source) or original[0] != 0):
                return None
            return f"{name} at {width}: kolt-format exits {laid.returncode}: {laid.stderr!r}"
        layout = (after / "src.txt").read_bytes()
        again = compiled(kolt, str(after))
        if again != original:
            what = "help file" if again[2] != original[2] else "messages or exit code"
            return f"{name} at {width}: the layout changes kolt's {what}"
        twice = run(formatter, [f"--width={width}", "src.txt"], str(after))
        if twice.returncode != 0 or twice.stdout != layout:
            return f"{name} at {width}: laying the layout out again changes it"
    return "" if layout != source else None


def manual_page_source(page: pathlib.Path) -> bytes | None:
    """One topic of the page's text lines: requests and comments left out,
    font escapes removed, lines kept as the page has them."""
    try:
        text = gzip.decompress(page.read_bytes()) if page.suffix == ".gz" else page.read_bytes()
    except (OSError, EOFError, gzip.BadGzipFile):
        return None
    lines = [f".topic {re.sub(r'[^A-Za-z0-9_]', '_', page.name)}".encode()]
    for line in text.split(b"\n"):
        if line.startswith((b".", b"'")):
            continue
        lines.append(re.sub(rb"\\f[BIRP]|\\f\(..|\\&|\\-", b"", line))
    return b"\r\n".join(lines) + b"\r\n"


def cases(seeds: int, manual_pages: int):
    for seed in range(seeds):
        yield f"seed {seed}", source_generator.generate(seed)[0]
    for name, source in source_generator.edge_sources():
        yield name, source
    for pattern in REPOSITORY_SOURCES:
        for path in sorted(ROOT.glob(pattern)):
            if path.is_file() and path.name not in NOT_SOURCES:
                yield str(path.relative_to(ROOT)), path.read_bytes()
    pages = sorted(pathlib.Path("/usr/share/man").glob("man[18]/*"))
    # Pages from all through the alphabet, not only its start.
    pages = pages[:: max(1, len(pages) // manual_pages)][:manual_pages] if manual_pages else []
    print(f"{len(pages)} manual pages")
    for page in pages:
        source = manual_page_source(page)
        if source is not None:
            yield str(page), source


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kolt", required=True)
    parser.add_argument("--format", required=True)
    parser.add_argument("--seeds", type=int, default=300)
    parser.add_argument("--manual-pages", type=int, default=150)
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    options = parser.parse_args()
    kolt = os.path.abspath(options.kolt)
    formatter = os.path.abspath(options.format)
    failures = []
    count = 0
    changed = 0
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        futures = [pool.submit(check, kolt, formatter, name, source, width)
                   for name, source in cases(options.seeds, options.manual_pages)
                   for width in WIDTHS]
        for future in futures:
            count += 1
            failure = future.result()
            changed += failure is not None
            if failure:
                failures.append(failure)
    for failure in failures:
        print(failure)
    print(f"{count} layouts, {changed} of them not the source as it was, "
          f"{len(failures)} that break the promise")
    # A corpus whose sources all stayed as they were would prove nothing.
    return 1 if failures or changed < count // 8 else 0


if __name__ == "__main__":
    sys.exit(main())
