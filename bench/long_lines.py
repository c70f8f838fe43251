#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Time on one long line: kolt-check with columns in UTF-8 characters, and
kolt-lsp opening the source as a single-line document, for lines of 1, 2, 4
and 8 MB (or the sizes given). The line repeats "ab", "é", a mark and a
blank, so that every few bytes there is a place a report names. Both must
take time in proportion to the line.

  bench/long_lines.py --check KOLT_CHECK --lsp KOLT_LSP [--megabytes 1 2 4 8]
"""
import argparse
import json
import os
import subprocess
import tempfile
import time


def make_line(megabytes):
    size = megabytes << 20
    unit = "ab\u00e9{x} ".encode()
    return (unit * (size // len(unit) + 1))[:size]


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def time_check(check, path):
    start = time.monotonic()
    subprocess.run([check, "--column-unit=utf-8", path], stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def time_lsp(lsp, text):
    messages = [
        {"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}},
        {"jsonrpc": "2.0", "method": "initialized", "params": {}},
        {"jsonrpc": "2.0", "method": "textDocument/didOpen",
         "params": {"textDocument": {"uri": "file:///long.txt", "languageId": "kolt",
                                     "version": 1, "text": text}}},
        {"jsonrpc": "2.0", "id": 2, "method": "shutdown"},
        {"jsonrpc": "2.0", "method": "exit"},
    ]
    start = time.monotonic()
    result = subprocess.run([lsp], input=b"".join(frame(m) for m in messages),
                            stdout=subprocess.DEVNULL)
    if result.returncode != 0:
        raise SystemExit(f"kolt-lsp exited with {result.returncode}")
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", required=True)
    parser.add_argument("--lsp", required=True)
    parser.add_argument("--megabytes", type=int, nargs="+", default=[1, 2, 4, 8])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        for megabytes in args.megabytes:
            line = make_line(megabytes)
            path = os.path.join(work, "LONG.TXT")
            with open(path, "wb") as source:
                source.write(b".topic A\n" + line + b"\n")
            check = time_check(args.check, path)
            lsp = time_lsp(args.lsp, ".topic A\n" + line.decode() + "\n")
            print(f"{megabytes} MB line: kolt-check --column-unit=utf-8 {check:.2f} s, "
                  f"kolt-lsp didOpen {lsp:.2f} s")


if __name__ == "__main__":
    main()
