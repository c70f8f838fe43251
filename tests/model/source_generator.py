# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Seeded generator of help sources for the differential test.

Every seed gives the same source. Most sources are valid so that the normal
path is exercised in depth; some carry one error, and a few are built to sit
on one of the compiler's limits (paragraph size, marks per topic, topic text
offset, paragraphs per topic, index size), just inside or just past it.
"""

from __future__ import annotations

import dataclasses
import random

PREDEFINED = [
    b"Cascade", b"ChangeDir", b"Clear", b"Close", b"CloseAll", b"Copy", b"Cut",
    b"DosShell", b"Dragging", b"Exit", b"New", b"Next", b"Open", b"Paste",
    b"Prev", b"Resize", b"Save", b"SaveAll", b"SaveAs", b"Tile", b"Undo", b"Zoom",
]

WORDS = [
    b"the", b"help", b"file", b"topic", b"see", b"also", b"index", b"press",
    b"window", b"menu", b"Enter", b"key", b"F1", b"text", b"a", b"of", b"and",
]

WORD_CHARACTERS = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_"

# Header lines that must fail, and quirky ones that must not.
BAD_HEADERS = [
    b".topics A", b".topicA", b".", b". foo", b".topic", b".topic A,", b".topic A = ",
    b".topic A = -1", b".topic A = $10", b".topic A = 12ab", b".topic A = 99999999999",
    b".topic A=2147483648", b".topic A = 4294967297", b".topic A = 1_0", b".topic A = 99999999999999999999999999", b".topic A = 0000000000002147483648", b"  .\x08  ", b".topic A, B =", b".TOPIC\tA",
]
QUIRKY_HEADERS = [
    b".topic Q1 = 2147483647", b".topic Q2 = 000000000000000000000000065536", b".topic Q3,,Q4",
    b".topic ,Q5", b".topic Q6 Q7", b".topic Q8 = 65535, Q9", b"\x08.\x08topic\x08Q10",
    b".topic Q11=0", b".topic \xe9", b".topic Q13 , Q14 = 7 junk",
]


@dataclasses.dataclass
class Plan:
    """What kind of source a seed produces; kept for the runner's description."""

    line_ends: str
    error: str
    kind: str


class SourceGenerator:
    def __init__(self, seed: int):
        self.rng = random.Random(seed)
        self.defined: set[bytes] = set()  # upper-cased names already in headers
        self.names: list[bytes] = []  # names defined or to be defined, as written
        self.counter = 0
        self.referenced: list[bytes] = []  # targets that may still be undefined

    # ---- small pieces ----------------------------------------------------

    def fresh_name(self) -> bytes:
        rng = self.rng
        roll = rng.random()
        if roll < 0.15:
            candidates = [p for p in PREDEFINED if p.upper() not in self.defined]
            if candidates:
                return rng.choice(candidates)
        if roll < 0.22:
            base = rng.choice(PREDEFINED)
            return base.lower() if rng.random() < 0.5 else base.upper()
        if roll < 0.25:
            length = rng.randint(30, 240)
            return bytes(rng.choice(WORD_CHARACTERS) for _ in range(length))
        self.counter += 1
        stem = rng.choice([b"Intro", b"Index", b"Topic", b"x", b"_k", b"Menu", b"z9"])
        return stem + str(self.counter).encode()

    def unused_name(self) -> bytes:
        for _ in range(20):
            name = self.fresh_name()
            if name.upper() not in self.defined:
                return name
        self.counter += 1
        return b"N" + str(self.counter).encode()

    def case_variant(self, name: bytes) -> bytes:
        rng = self.rng
        choice = rng.random()
        if choice < 0.6:
            return name
        if choice < 0.8:
            return name.lower()
        return bytes(b ^ 0x20 if 0x41 <= (b & 0xDF) <= 0x5A and rng.random() < 0.5 else b for b in name)

    def number_text(self) -> bytes:
        rng = self.rng
        roll = rng.random()
        if roll < 0.4:
            value = rng.randint(0, 400)
        elif roll < 0.6:
            value = rng.randint(65500, 70000)
        elif roll < 0.7:
            value = rng.choice([0, 1, 2, 3, 65535, 65536, 65537, 131075, 2147483647])
        elif roll < 0.8:
            value = rng.randint(0xFF00, 0xFF30)
        else:
            value = rng.randint(0, 2147483647)
        text = str(value).encode()
        if rng.random() < 0.15:
            text = b"0" * rng.randint(1, 12) + text
        return text

    def blanks(self) -> bytes:
        return self.rng.choice([b"", b"", b" ", b"  ", b"\x08", b" \x08 "])

    def header_line(self, count: int) -> bytes:
        rng = self.rng
        keyword = rng.choice([b"topic", b"TOPIC", b"Topic", b"tOpIc"])
        parts = []
        for _ in range(count):
            name = self.unused_name()
            self.defined.add(name.upper())
            self.names.append(name)
            part = name
            if rng.random() < 0.25:
                part += self.blanks() + b"=" + self.blanks() + self.number_text()
            parts.append(part)
        separator = self.blanks() + b"," + self.blanks()
        line = self.blanks() + b"." + self.blanks() + keyword + b" " + self.blanks() + separator.join(parts)
        if rng.random() < 0.1:
            line += rng.choice([b" trailing words", b" ;", b" :", b"\t,x"])
        return line

    def target(self) -> bytes:
        rng = self.rng
        roll = rng.random()
        if roll < 0.55 and self.names:
            return self.case_variant(rng.choice(self.names))
        if roll < 0.7:
            name = self.fresh_name()  # a forward reference or never defined
            self.referenced.append(name)
            return name
        if roll < 0.8:
            return rng.choice([b"Missing", b"missing", b"the index", b"a b", b"\xc4rger", b"\xe4rger", b"_x", b"Zeta9"])
        if roll < 0.85:
            return bytes(rng.choice(WORD_CHARACTERS + b" ") for _ in range(rng.randint(150, 200)))
        return rng.choice(PREDEFINED)

    def shown_text(self) -> bytes:
        rng = self.rng
        words = [rng.choice(WORDS) for _ in range(rng.randint(0, 3))]
        return b" ".join(words)

    def mark(self) -> bytes:
        rng = self.rng
        roll = rng.random()
        if roll < 0.35:
            return b"{" + self.shown_text() + b":" + self.target() + b"}"
        if roll < 0.6:
            name = self.target()
            return b"{" + name + b"}"
        if roll < 0.65:
            return b"{}"
        if roll < 0.7:
            return b"{" + self.shown_text() + b":}"
        if roll < 0.75:
            return b"{:" + self.target() + b"}"
        if roll < 0.8:
            return b"{{"
        if roll < 0.85:
            return b"{{{x}"
        if roll < 0.9:
            return b"{a:b:c}"
        if roll < 0.95:
            return b"{a{b}c}"
        return b"}"

    def text_piece(self) -> bytes:
        rng = self.rng
        roll = rng.random()
        if roll < 0.6:
            return rng.choice(WORDS)
        if roll < 0.8:
            return self.mark()
        if roll < 0.88:
            return bytes([rng.choice([0x80, 0xA0, 0xE9, 0xFF, 0xC4, 0xFE])]) * rng.randint(1, 3)
        if roll < 0.93:
            return rng.choice([b"\t", b"\x00", b"\x08", b";", b".", b"=", b",", b"\x1a"])
        return rng.choice([b"{{brace", b"x}", b"a:b", b"  "])

    def text_line(self, indented: bool) -> bytes:
        rng = self.rng
        line = b""
        for _ in range(rng.randint(1, 12)):
            piece = self.text_piece()
            if len(line) + len(piece) > 240:
                break
            line = line + b" " + piece if line else piece
        if rng.random() < 0.06:
            # An over-long line: what lies past the cut becomes the next line.
            alphabet = rng.choices([b"abcdefgh {}", b"abcdefgh ;.", b"abcdefgh ;"], [3, 7, 90])[0]
            length = rng.choice([250, 251, 252, 253, 254, 255, 256, 300, 506, 507, 520])
            line += bytes(rng.choice(alphabet) for _ in range(max(0, length - len(line))))
        if indented:
            line = b" " * rng.randint(1, 4) + line
        elif line[:1] in (b" ", b".", b";"):
            line = b"w" + line
        return line

    def paragraph(self) -> list[bytes]:
        rng = self.rng
        lines: list[bytes] = []
        for _ in range(rng.choice([0, 0, 1, 1, 2])):
            lines.append(rng.choices([b"", b";", b"; a comment", b"; a comment {x"], [40, 30, 27, 3])[0])
        indented = rng.random() < 0.3
        for _ in range(rng.randint(1, 5)):
            lines.append(self.text_line(indented))
            if rng.random() < 0.08:
                indented = not indented
        return lines

    def topic(self) -> list[bytes]:
        rng = self.rng
        lines = [self.header_line(rng.choice([1, 1, 1, 2, 2, 3, 5]))]
        for _ in range(rng.choice([0, 1, 1, 2, 3, 4])):
            lines += self.paragraph()
        for _ in range(rng.choice([0, 0, 1, 2])):
            lines.append(rng.choice([b"", b";", b";;"]))
        if rng.random() < 0.03:
            lines.append(b"\x1a")
        return lines

    # ---- whole sources ---------------------------------------------------

    def ordinary_lines(self) -> list[bytes]:
        rng = self.rng
        lines: list[bytes] = []
        if rng.random() < 0.1:
            lines += [b"Stray first line", b"belongs to no topic {Intro1}"]
        for _ in range(rng.randint(1, 12)):
            lines += self.topic()
            if rng.random() < 0.05:
                lines.append(rng.choice(QUIRKY_HEADERS))
        return lines

    def inject_error(self, lines: list[bytes], error: str) -> None:
        rng = self.rng
        where = rng.randint(0, len(lines))
        if error == "header":
            lines.insert(where, rng.choice(BAD_HEADERS))
        elif error == "redefinition":
            names = [self.case_variant(rng.choice(self.names))]
            fresh = [n for n in self.referenced if n.upper() not in self.defined]
            if fresh and rng.random() < 0.5:
                # Defined first (the header is resolved from its last name),
                # so their placeholders are patched before the failure.
                names += rng.sample(fresh, min(len(fresh), rng.randint(1, 3)))
            lines.insert(where, b".topic " + b", ".join(names))
        elif error == "unterminated":
            lines.insert(where, rng.choice([b"x{y", b"text {", b"{{ok} then {bad", b"{a:b"]))
        elif error == "paragraph":
            size = rng.randint(4085, 4110)
            lines[where:where] = filler_paragraph(size, rng.random() < 0.5)

    def build(self) -> tuple[bytes, Plan]:
        rng = self.rng
        roll = rng.random()
        kind = "ordinary"
        if roll < 0.02:
            kind, lines = "marks", self.many_marks()
        elif roll < 0.04:
            kind, lines = "offset", self.large_offset()
        elif roll < 0.05:
            kind, lines = "topics", self.many_topics()
        elif roll < 0.06:
            kind, lines = "paragraphs", self.many_paragraphs()
        elif roll < 0.08:
            kind = "exact-paragraph"
            lines = [b".topic Full"] + filler_paragraph(rng.randint(4094, 4097), rng.random() < 0.5)
            lines += [b"", b"after {Full}"]
        elif roll < 0.11:
            kind, lines = "buffer-edge", self.buffer_edge()
        elif roll < 0.12:
            kind, lines = "empty", [b""] * rng.randint(0, 3) + [b";"] * rng.randint(0, 2)
        else:
            lines = self.ordinary_lines()
        error = "none"
        if kind == "ordinary" and rng.random() < 0.2:
            error = rng.choice(["header", "redefinition", "unterminated", "paragraph"])
            self.inject_error(lines, error)
        line_ends = rng.choices(["crlf", "lf", "cr", "mixed"], [70, 12, 5, 13])[0]
        data = self.join(lines, line_ends)
        if rng.random() < 0.05:
            data = b"\xef\xbb\xbf" + data
        return data, Plan(line_ends, error, kind)

    def join(self, lines: list[bytes], line_ends: str) -> bytes:
        rng = self.rng
        out = bytearray()
        sacrificial = rng.random() < 0.5
        for number, line in enumerate(lines):
            if line_ends == "lf":
                line = line.replace(b"\r", b"")
                end = b"\n"
            elif line_ends == "cr":
                end = b"\r"
                if sacrificial and number + 1 < len(lines):
                    end = b"\r" + bytes([rng.choice(b"x\n\r.")])
            elif line_ends == "mixed":
                end = rng.choices([b"\r\n", b"\n", b"\r", b"\rq", b"\r\r", b"\n\r"], [60, 12, 8, 8, 6, 6])[0]
            else:
                end = b"\r\n"
            out += line + end
        if out and rng.random() < 0.15:
            # No final line end, or a lone CR at the very end.
            out = out.rstrip(b"\r\n")
            if rng.random() < 0.3:
                out += b"\r"
        if line_ends == "lf":
            out = out.replace(b"\r", b"")
        return bytes(out)

    # ---- sources at the limits -------------------------------------------

    def buffer_edge(self) -> list[bytes]:
        """A topic record of about a multiple of the output buffer's size,
        then an error before anything else is written out."""
        rng = self.rng
        lines = [line for line in self.ordinary_lines()[: rng.randint(0, 6)] if b"{" not in line]
        record = 1024 * rng.randint(1, 4) + rng.choice([-1, 0, 0, 0, 1])
        # Besides its text the record holds the type, the paragraph count, the
        # paragraph's size and flag and the cross-reference count: 9 bytes.
        lines.append(b".topic Edge" + str(rng.randint(0, 99999)).encode())
        lines += filler_paragraph(record - 9, rng.random() < 0.5)
        lines += rng.choice([[b".topics bad"], [b".topic After", b"x{y"], [b".topic Edge,"], [b".topic A = q"]])
        return lines

    def many_marks(self) -> list[bytes]:
        rng = self.rng
        count = rng.choice([13106, 13107, 13108, 13109])
        lines = [b".topic Marks"]
        per_line = 126
        while count > 0:
            n = min(per_line, count)
            lines.append(b"{}" * n)
            count -= n
        if rng.random() < 0.5:
            lines.insert(rng.randint(1, len(lines)), b"see {Marks} and {x:Elsewhere}")
        if rng.random() < 0.3:
            lines[-1] += b"{unclosed"  # is the mark past the limit cut or refused first?
        lines += [b".topic Elsewhere", b"back to {Marks}"]
        return lines

    def large_offset(self) -> list[bytes]:
        rng = self.rng
        target = rng.choice([32766, 32767, 32768, 32769, 40000])
        # Each line of 99 characters adds 100 bytes to the topic's text; the
        # mark's offset is one more than the bytes before it.
        lines = [b".topic Big"]
        before = target - 1
        in_paragraph = 0
        while before >= 100:
            if in_paragraph >= 39:
                lines.append(b"")  # the empty line adds one leading CR
                before -= 1
                in_paragraph = 0
                continue
            lines.append(b"w" * 99)
            before -= 100
            in_paragraph += 1
        lines.append(b"v" * before + b"{here:Big}")
        lines += [b".topic Next1", b"{Big}"]
        return lines

    def many_topics(self) -> list[bytes]:
        rng = self.rng
        count = rng.choice([16378, 16379, 16380, 16381])
        lines: list[bytes] = []
        names = [b"t" + format(i, "x").encode() for i in range(count)]
        per_line = 40
        for start in range(0, count, per_line):
            lines.append(b".topic " + b",".join(names[start : start + per_line]))
            if rng.random() < 0.02:
                lines.append(b"text {" + rng.choice(names) + b"} {tzzz}")
        if rng.random() < 0.5:
            lines.append(b".topic Again = 3")  # an existing number, no new slot
        last_line_first = names[(count - 1) // per_line * per_line]
        lines.insert(1, b"early {" + last_line_first + b"} {" + names[-1] + b"}")
        return lines

    def many_paragraphs(self) -> list[bytes]:
        rng = self.rng
        count = rng.choice([32766, 32767, 32768])
        lines = [b".topic Many"]
        for i in range(count):
            lines.append(b"a" if i % 2 == 0 else b" b")
        lines += [b".topic After", b"{Many} {Missing}"]
        return lines


def filler_paragraph(size: int, wrapped: bool) -> list[bytes]:
    """Lines whose paragraph text, terminators included, is size bytes."""
    lines = []
    first = b"w" if wrapped else b" "
    while size > 0:
        length = min(size, 200)
        if size - length == 1:
            length -= 1  # leave room for a line of at least one character
        lines.append(first + b"f" * (length - 2))
        size -= length
    return lines


def generate(seed: int) -> tuple[bytes, Plan]:
    return SourceGenerator(seed).build()


def edge_sources() -> list[tuple[str, bytes]]:
    """Hand-picked sources on the reader's and compiler's edges."""
    cases = [
        ("empty", b""),
        ("byte-order mark only", b"\xef\xbb\xbf"),
        ("half a byte-order mark", b"\xef\xbb"),
        ("two byte-order marks", b"\xef\xbb\xbf\xef\xbb\xbf.topic A\r\n"),
        ("byte-order mark, LF lines", b"\xef\xbb\xbf.topic A\n{A} {B}\n"),
        ("lone CR", b"\r"),
        ("lone LF", b"\n"),
        ("CR LF", b"\r\n"),
        ("LF lines only", b"\n\n\n"),
        ("one letter", b"a"),
        ("end marker byte", b"\x1a"),
        ("end marker line", b".topic A\r\n\x1a\r\ntext {B}\r\n.topic B\r\n"),
        ("byte after CR dropped", b".topic A\rxtext\r\nb\r\n"),
        ("bare LF in a CR source", b".topic A\r\na\nb {A}\r\n"),
        ("LF CR pairs", b".topic A\n\r.topic B\n\rtext\n\r"),
        ("mark only, no line end", b"{x}"),
        ("mark only", b"{x}\r\n"),
        ("last line without end", b".topic A\r\n{A} {B}"),
        ("redefinition in one header", b".topic A, a\r\n"),
        ("same explicit number", b".topic A = 5\r\n.topic B = 5\r\n{A}{B}\r\n"),
        ("tab before the dot", b"\t.topic A\r\ntext\r\n"),
        ("brace at column 253", b".topic A\r\n" + b"x" * 252 + b"{\r\n"),
        ("brace at column 254", b".topic A\r\n" + b"x" * 253 + b"{\r\n"),
        ("mark to the cut", b".topic A\r\n{" + b"y" * 251 + b"}\r\n"),
        ("only comments", b";\r\n; more\r\n;\r\n"),
        ("comment after blank", b".topic A\r\n ;not a comment\r\n"),
        ("header after long line", b".topic A\r\n" + b"z" * 255 + b".topic B\r\n{B}\r\n"),
    ]
    for length in (252, 253, 254, 255, 256, 300, 507, 508, 509):
        for name, end in (("CR LF", b"\r\n"), ("LF", b"\n"), ("CR", b"\r")):
            body = b"x" * (length - 1) + b"y"
            source = b".topic A" + end + body + end + b"next {A}" + end + b"{B}" + end
            cases.append((f"line of {length}, {name} ends", source))
    return cases
