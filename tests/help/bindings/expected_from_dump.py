#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""What kolt-dump --json says of each help file, in the lines that the Rust
and Go bindings' tests write of what they read, so that each binding is
compared with the dump:

    contexts N N ...
    topic POSITION END CONTEXT,CONTEXT | -
    paragraph WRAPPED(0|1) HEX-OF-THE-BYTES
    reference OFFSET LENGTH VALUE RESOLVED(0|1)

Each FILE.hlp is copied into --out with FILE.expected beside it."""

import argparse
import json
import pathlib
import shutil
import subprocess


def stored_bytes(item, key):
    hex_key = key + "Hex"
    if hex_key in item:
        return bytes.fromhex(item[hex_key])
    return item[key].encode("utf-8")


def lines_of(document):
    lines = ["contexts " + " ".join(str(s["contextNumber"]) for s in document["slots"])]
    for topic in document["topics"]:
        contexts = ",".join(str(n) for n in topic["contextNumbers"]) or "-"
        lines.append("topic %d %d %s" % (topic["position"], topic["position"] + topic["size"],
                                         contexts))
        for paragraph in topic["paragraphs"]:
            lines.append("paragraph %d %s" % (paragraph["wrapped"],
                                              stored_bytes(paragraph, "text").hex()))
        for reference in topic["crossReferences"]:
            lines.append("reference %d %d %d %d" % (reference["offset"], reference["length"],
                                                    reference["value"],
                                                    reference["target"] == "topic"))
    return "".join(line + "\n" for line in lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dump", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    for name in args.files:
        path = pathlib.Path(name)
        dumped = subprocess.run([args.dump, "--json", str(path)], capture_output=True)
        document = json.loads(dumped.stdout)
        shutil.copyfile(path, out / path.name)
        (out / path.name).with_suffix(".expected").write_text(lines_of(document))


if __name__ == "__main__":
    main()
