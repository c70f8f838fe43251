#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Writes a help source made from the machine's manual pages, for the
benchmarks that measure a corpus of real prose rather than generated text.

  manual_pages.py [--megabytes N] [--pages DIR] OUTPUT

Each page of sections 1 to 8 becomes topics of its own: the page's text
lines with requests, comments and font escapes left out, a request that
breaks the text made an empty line, and long pages cut into topics of at
most 24 KB (the first named after the page, the rest numbered after it).
A page's SEE ALSO entries that name another page of the corpus become
cross-reference marks to it. Pages are taken in name order, spread across
the alphabet, until the source reaches --megabytes (default 75) or the
index is nearly full. Lines end in CR LF. The same installed pages give
the same bytes.
"""

import argparse
import gzip
import pathlib
import re
import sys

TOPIC_BYTES = 24 * 1024
PARAGRAPH_BYTES = 3000
LINE_BYTES = 200
MOST_NAMES = 16000
FONT_ESCAPES = re.compile(rb"\\f[BIRPC]|\\f\(..|\\f\[[^]]*\]|\\&|\\-|\\e|\\\(..|\\\[[^]]*\]|\\[ |^~0]")
SEE_ALSO_ENTRY = re.compile(rb"([A-Za-z0-9_.+-]+)\s*\\?\(\s*([1-8])[a-z]*\s*\\?\)")


def topic_name(page: pathlib.Path) -> str:
    stem = page.name[:-3] if page.name.endswith(".gz") else page.name
    return re.sub(r"[^A-Za-z0-9_]", "_", stem)


def page_text(page: pathlib.Path) -> bytes | None:
    try:
        data = page.read_bytes()
        return gzip.decompress(data) if page.suffix == ".gz" else data
    except (OSError, EOFError, gzip.BadGzipFile):
        return None


def see_also(text: bytes, known: dict[tuple[bytes, bytes], str]) -> list[str]:
    """The corpus topics that the page's SEE ALSO section names."""
    start = text.find(b"SEE ALSO")
    if start < 0:
        return []
    targets = []
    for match in SEE_ALSO_ENTRY.finditer(text, start, start + 4000):
        target = known.get((match.group(1), match.group(2)))
        if target is not None and target not in targets:
            targets.append(target)
    return targets


def text_lines(text: bytes):
    """The page's lines as help source text: a request ends a paragraph."""
    for line in text.split(b"\n"):
        line = line.rstrip(b"\r")
        if line.startswith((b".", b"'")):
            yield b""
            continue
        line = FONT_ESCAPES.sub(b"", line).replace(b"{", b"{{").replace(b"\\", b"")
        # A line that begins with a dot after its blanks could be read as a
        # header where a topic starts; a comment line would vanish.
        # Lines longer than a source line may be are cut by the reader, and a
        # piece could then begin with a dot.
        while len(line) > LINE_BYTES:
            cut = line.rfind(b" ", 1, LINE_BYTES)
            cut = cut if cut > 0 else LINE_BYTES
            yield safe_line(line[:cut])
            line = line[cut:].lstrip(b" ") or b"_"
        yield safe_line(line)


def safe_line(line: bytes) -> bytes:
    """A dot after the blanks could be read as a header where a topic starts;
    a semicolon would make a comment."""
    if line.lstrip(b" ").startswith((b".", b";")) or b"\x1a" in line:
        return b"_" + line.replace(b"\x1a", b"_")
    return line


def page_topics(name: str, text: bytes, targets: list[str]) -> list[bytes]:
    topics = []
    body = bytearray()
    in_paragraph = 0
    blank = True
    for line in text_lines(text):
        if not line:
            if not blank:
                body += b"\r\n"
            blank = True
            in_paragraph = 0
            continue
        if in_paragraph > PARAGRAPH_BYTES:
            body += b"\r\n"
            in_paragraph = 0
        body += line + b"\r\n"
        in_paragraph += len(line) + 1
        blank = False
        if len(body) > TOPIC_BYTES:
            topics.append(bytes(body))
            body = bytearray()
            in_paragraph = 0
            blank = True
    if targets:
        marks = ", ".join(f"{{{target}}}" for target in targets)
        body += b"\r\nSee also " + marks.encode() + b".\r\n"
    topics.append(bytes(body))
    headers = [name] + [f"{name}_part{i}" for i in range(2, len(topics) + 1)]
    return [f".topic {header}\r\n".encode() + topic for header, topic in zip(headers, topics)]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--megabytes", type=float, default=75)
    parser.add_argument("--pages", default="/usr/share/man")
    parser.add_argument("output")
    options = parser.parse_args()
    pages = sorted(pathlib.Path(options.pages).glob("man[1-8]/*"))
    if not pages:
        print(f"manual_pages.py: no manual pages under {options.pages}", file=sys.stderr)
        return 1
    limit = int(options.megabytes * 1024 * 1024)
    texts = [(page, page_text(page)) for page in pages]
    texts = [(page, text) for page, text in texts if text]
    # Every k-th page first, so that the corpus spans the alphabet at any size.
    step = max(1, sum(len(text) for _, text in texts) // max(1, limit))
    ordered = texts[::step] + [item for i, item in enumerate(texts) if i % step]
    chosen = []
    size = 0
    names = 0
    seen = set()
    for page, text in ordered:
        name = topic_name(page)
        if name in seen:
            continue
        count = len(page_topics(name, text, []))
        if size >= limit or names + count > MOST_NAMES:
            break
        seen.add(name)
        chosen.append((page, name, text))
        size += len(text)
        names += count
    chosen.sort(key=lambda item: item[1])
    # Marks only to pages that made it in, so that every reference resolves.
    known = {}
    for page, name, _ in chosen:
        parts = page.name.removesuffix(".gz").rsplit(".", 1)
        if len(parts) == 2 and parts[1][:1].isdigit():
            known.setdefault((parts[0].encode(), parts[1][:1].encode()), name)
    size = 0
    names = 0
    with open(options.output, "wb") as output:
        for page, name, text in chosen:
            for topic in page_topics(name, text, see_also(text, known)):
                output.write(topic)
                size += len(topic)
                names += 1
    print(f"{names} topics, {size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
