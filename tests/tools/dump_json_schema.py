#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Every document kolt-dump --json prints holds to docs/kolt-dump.schema.json.

Runs the real binary on the fixtures, on damaged copies of good.hlp (every
byte of it changed in turn), on files that are no help files and on wrong
command lines, and validates each standard output with the JSON Schema
validator Debian packages (python3-jsonschema). Beyond the schema, the bytes
a text stands for must be its size: the text itself where it is UTF-8, else
its hexadecimal twin.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    sys.exit("python3-jsonschema is needed (apt-get install python3-jsonschema)")


def run(dump, arguments):
    done = subprocess.run([dump, "--json", *arguments], capture_output=True, check=False)
    return done.returncode, done.stdout, done.stderr


def stored_bytes(value, key):
    hex_key = key + "Hex"
    if hex_key in value:
        return bytes.fromhex(value[hex_key])
    return value[key].encode("utf-8")


def check_texts(document, where):
    for topic in document.get("topics", []):
        for paragraph in topic["paragraphs"]:
            size = len(stored_bytes(paragraph, "text"))
            if size != paragraph["size"]:
                raise AssertionError(f"{where}: paragraph of {paragraph['size']} bytes gives {size}")
        for reference in topic["crossReferences"]:
            if reference["shown"] is None:
                continue
            shown = len(stored_bytes(reference, "shown"))
            if shown != reference["length"]:
                raise AssertionError(f"{where}: shown text of {reference['length']} gives {shown}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dump", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("--data", required=True, help="tests/data/tools")
    options = parser.parse_args()

    with open(options.schema, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    validator = jsonschema.Draft202012Validator(schema)
    validator.check_schema(schema)

    runs = []
    for name in ("showcase.hlp", "good.hlp"):
        runs.append((name, [os.path.join(options.data, name)], {0}))
    with tempfile.TemporaryDirectory() as work:
        good = open(os.path.join(options.data, "good.hlp"), "rb").read()
        for at in range(len(good)):
            for value in (0x00, 0xFF, good[at] ^ 0x5A):
                damaged = bytearray(good)
                damaged[at] = value
                path = os.path.join(work, f"damaged_{at}_{value}.hlp")
                with open(path, "wb") as out:
                    out.write(damaged)
                runs.append((f"good.hlp with byte {at} = {value:#x}", [path], {0, 1, 2}))
        text = os.path.join(work, "text.hlp")
        with open(text, "wb") as out:
            out.write(b"not a help file\r\n")
        runs.append(("not a help file", [text], {2}))
        runs.append(("no such file", [os.path.join(work, "missing.hlp")], {2}))
        runs.append(("an unknown option", ["--verbose", text], {2}))
        runs.append(("two modes", ["--check", text], {2}))

        documents = 0
        for what, arguments, codes in runs:
            code, output, errors = run(options.dump, arguments)
            if code not in codes:
                raise AssertionError(f"{what}: exit code {code}, not one of {sorted(codes)}")
            if code == 2 and not errors.endswith(b"\n"):
                raise AssertionError(f"{what}: exit code 2 without a line on standard error")
            document = json.loads(output.decode("utf-8"))
            validator.validate(document)
            check_texts(document, what)
            documents += 1
    print(f"{documents} documents valid against {options.schema}")


if __name__ == "__main__":
    main()
