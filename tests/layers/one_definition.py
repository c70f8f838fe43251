#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Fails where one name of a named namespace is defined in two files, or
one class name in two named namespaces.

The link-time build catches two definitions of one type that differ in
their members; this catches what it cannot: two inline constants of one
name with different values, two classes of one name in different layers
even where they happen to agree, and a class, struct, enum or union that
takes the name of another in another namespace (so that `kolt::Result`
and a `kolt::help::Result` cannot both be). It reads the C++ files of the
trees given and looks at what stands at namespace scope (not indented):
classes, structs, enums, type aliases and constants. An anonymous
namespace gives its names to one file only and is skipped.

Usage: one_definition.py [--expect FILE] ROOT...   (each ROOT is searched for *.h, *.cpp,
outside folders named data)
"""
import pathlib
import re
import sys

OPEN = re.compile(r"^namespace(?:\s+([\w:]+))?\s*\{")
CLOSE = re.compile(r"^\}\s*//\s*namespace")
TYPE = re.compile(
    r"^(?:class|struct|enum(?:\s+class)?|union)\s+(\w+)(?:\s+final)?(?:\s*:(?!:)|\s*\{|\s*$)")
ALIAS = re.compile(r"^using\s+(\w+)\s*=")
CONSTANT = re.compile(
    r"^(?:inline\s+|extern\s+)?(?:constexpr|const)\s+[\w:<>,\s\*&]+?\b(k[A-Z]\w*)\s*(?:=|\{|;|\[)")


def definitions(path):
    """(qualified name, line) of every name the file defines at namespace scope."""
    stack = []
    found = []
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        opened = OPEN.match(line)
        if opened:
            stack.append(opened.group(1) or "")
            continue
        if CLOSE.match(line) and stack:
            stack.pop()
            continue
        if not stack or "" in stack:
            continue
        # A declaration ("class Foo;", "extern const int kBar;") defines nothing.
        match = TYPE.match(line) or ALIAS.match(line) or CONSTANT.match(line)
        if match and not line.startswith("extern"):
            # A type clashes by its name alone; the others within their namespace.
            name = match.group(1) if match.re is TYPE else "::".join(stack) + "::" + match.group(1)
            found.append((name, number))
    return found


def report(roots):
    seen = {}
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            # Files under data/ are bytes for the tests, not code.
            if "data" in path.relative_to(root).parts[:-1]:
                continue
            if path.suffix in (".h", ".cpp") and path.is_file():
                for name, number in definitions(path):
                    seen.setdefault(name, []).append(f"{path}:{number}")
    clashes = {name: places for name, places in seen.items() if len(places) > 1}
    return [f"{name} is defined more than once: {', '.join(clashes[name])}"
            for name in sorted(clashes)]


def main(arguments):
    # --expect FILE: the check itself on a tree of known clashes; passes only
    # when it reports exactly the lines of FILE.
    if arguments[:1] == ["--expect"]:
        expected = pathlib.Path(arguments[1]).read_text().splitlines()
        lines = report(arguments[2:])
        if lines != expected:
            print("reported:", *lines, "expected:", *expected, sep="\n")
            return 1
        return 0
    lines = report(arguments)
    print(*lines, sep="\n")
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
