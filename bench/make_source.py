#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Writes a help source for kolt's benchmarks, the same bytes for the same
kind, size and seed.

  make_source.py KIND [--scale full|tenth] [--megabytes N] [--seed S] OUTPUT

Kinds:
  realistic      topics of several names, wrapped and unwrapped paragraphs,
                 about five cross-references a topic, half of them forward;
                 --megabytes sets the size (default 1)
  crossrefs      one topic with 13107 cross-references (the most a topic holds)
  names-asc      16379 topics of one name each (the most an index holds),
  names-desc     their explicit context numbers ascending, descending
  names-rand     or in random order
  forward-last   13107 cross-references to the last topic, all forward
  paragraphs     one topic of 32767 small paragraphs (the most a topic holds)
  long-lines     lines of 65280 bytes, each cut by the reader into 256 lines
                 of its own that alternate in layout, so that every one is a
                 paragraph; 130 such lines, 13 to a topic (a tenth: one topic)
  nameless       65535 topics without names, each begun by a line holding
                 byte 26 alone

--scale tenth makes a tenth of the count that defines the kind (of the size
for realistic). Every source uses CR LF line ends.
"""

import argparse
import random
import sys

CRLF = b"\r\n"
CTRL_Z = b"\x1a"

WORDS = (
    "the of and to in is you that it for on are with as this be at or from by "
    "file window menu press key text line select choose open save close help "
    "topic editor command option dialog cursor screen mouse click enter list "
    "name value number mode search replace clipboard paste copy cut undo print "
    "settings default current next previous first last page block column row "
    "when then each every which while until before after into onto about all"
).split()

# The most of each thing the format takes.
MOST_CROSSREFS_PER_TOPIC = 13107
MOST_INDEX_ENTRIES = 16379
MOST_PARAGRAPHS_PER_TOPIC = 32767
LONG_LINES = 130
LONG_LINES_PER_TOPIC = 13
NAMELESS_TOPICS = 65535

# A line holds at most 253 bytes; the 254th is cut and the 255th dropped.
LINE_STRIDE = 255
LONG_LINE_PIECES = 256


class Source:
    """Collects the lines of one help source."""

    def __init__(self):
        self.parts = []
        self.size = 0

    def line(self, text=b""):
        if isinstance(text, str):
            text = text.encode("latin-1")
        self.parts.append(text + CRLF)
        self.size += len(text) + 2

    def data(self):
        return b"".join(self.parts)


def words(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def scaled(count, scale):
    return count if scale == "full" else count // 10


# --- realistic --------------------------------------------------------------


def realistic_names(topic, rng):
    """Two to four names; a third of the topics number their first one."""
    names = ["Topic%d" % topic] + ["Alias%d%s" % (topic, chr(97 + k)) for k in range(rng.randint(1, 3))]
    if topic % 3 == 0:
        # Spaced out so that the automatic numbers between never collide.
        names[0] += "=%d" % (20 + 8 * topic)
    return names


def realistic_marks(topic, topics, rng):
    """About five marks, half of them to topics further down."""
    marks = []
    for k in range(rng.randint(3, 7)):
        forward = k % 2 == 0 and topic + 1 < topics
        if forward:
            target = rng.randint(topic + 1, topics - 1)
        else:
            target = rng.randint(0, topic)
        name = "Topic%d" % target if rng.random() < 0.7 else "alias%da" % target
        if rng.random() < 0.5:
            marks.append("{%s:%s}" % (words(rng, rng.randint(1, 3)), name))
        else:
            marks.append("{%s}" % name)
    return marks


def wrapped_paragraph(src, rng, marks):
    for _ in range(rng.randint(3, 9)):
        text = words(rng, rng.randint(9, 13))
        if marks and rng.random() < 0.4:
            text += " see " + marks.pop() + "."
        if rng.random() < 0.05:
            text += " a {{literal brace"
        src.line(text)


def unwrapped_paragraph(src, rng, marks):
    for _ in range(rng.randint(2, 6)):
        text = "  " + words(rng, rng.randint(2, 8))
        if marks and rng.random() < 0.3:
            text += "  " + marks.pop()
        src.line(text)


def make_realistic(size, rng):
    topics = max(1, min(size // 2000, 5000))
    per_topic = size // topics
    src = Source()
    src.line("; A generated help source of %d topics." % topics)
    for topic in range(topics):
        src.line(".topic " + ", ".join(realistic_names(topic, rng)))
        marks = realistic_marks(topic, topics, rng)
        end = src.size + per_topic
        first = True
        while src.size < end or marks:
            if not first:
                src.line()
                if rng.random() < 0.1:
                    src.line("; a comment line")
            first = False
            if rng.random() < 0.7:
                wrapped_paragraph(src, rng, marks)
            else:
                unwrapped_paragraph(src, rng, marks)
        src.line()
    return src


# --- adversarial ------------------------------------------------------------


def make_crossrefs(count, rng):
    """One topic of `count` marks, one shown byte each, to a thousandth as many
    topics defined after it and to itself; the text stays within the 32767
    bytes a topic's offsets can reach."""
    targets = max(1, count // 13)
    src = Source()
    src.line(".topic Hub")
    marks = []
    for k in range(count):
        name = "Hub" if k % 2 else "T%d" % rng.randrange(targets)
        marks.append("{%s:%s}" % (chr(97 + k % 26), name))
    per_line, lines_per_paragraph = 20, 100
    for start in range(0, count, per_line):
        if start and start % (per_line * lines_per_paragraph) == 0:
            src.line()
        src.line("".join(marks[start:start + per_line]))
    for t in range(targets):
        src.line(".topic T%d" % t)
        src.line("Target %d of the hub." % t)
    return src


def make_names(count, order, rng):
    numbers = list(range(1, count + 1))
    if order == "desc":
        numbers.reverse()
    elif order == "rand":
        numbers = rng.sample(range(1, 65535), count)
    src = Source()
    for k, number in enumerate(numbers):
        src.line(".topic N%05d=%d" % (k, number))
        src.line("Topic %d, " % k + words(rng, 6) + ".")
    return src


def make_forward_last(count, rng):
    per_topic = 10
    src = Source()
    for topic in range((count + per_topic - 1) // per_topic):
        marks = min(per_topic, count - topic * per_topic)
        src.line(".topic F%d" % topic)
        src.line(" ".join("%s {see:Last}" % rng.choice(WORDS) for _ in range(marks)))
    src.line(".topic Last")
    src.line("The last topic, which every cross-reference names.")
    return src


def make_paragraphs(count, rng):
    """Alternating layouts: every line is a paragraph of its own."""
    src = Source()
    src.line(".topic Paragraphs")
    for k in range(count):
        text = rng.choice(WORDS) + " " + rng.choice(WORDS)
        src.line(text if k % 2 == 0 else " " + text)
    return src


def long_line(rng):
    pieces = []
    for k in range(LONG_LINE_PIECES):
        body = words(rng, 50)[: LINE_STRIDE - 1].ljust(LINE_STRIDE - 1, "x")
        if k % 2:
            body = " " + body[1:]
        pieces.append(body + ".")  # the 255th byte, dropped by the reader
    return "".join(pieces)


def make_long_lines(count, rng):
    src = Source()
    for k in range(count):
        if k % LONG_LINES_PER_TOPIC == 0:
            src.line(".topic Long%d" % (k // LONG_LINES_PER_TOPIC))
        src.line(long_line(rng))
    return src


def make_nameless(count, rng):
    src = Source()
    for k in range(count):
        src.line(CTRL_Z)
        src.line("Nameless topic %d: " % k + words(rng, 5))
    return src


def make_source(kind, scale, megabytes, seed):
    size = int(megabytes * 1_000_000)
    rng = random.Random("%s/%s/%s/%s" % (kind, seed, scale, size if kind == "realistic" else ""))
    if kind == "realistic":
        return make_realistic(size if scale == "full" else size // 10, rng)
    if kind == "crossrefs":
        return make_crossrefs(scaled(MOST_CROSSREFS_PER_TOPIC, scale), rng)
    if kind.startswith("names-"):
        return make_names(scaled(MOST_INDEX_ENTRIES, scale), kind[6:], rng)
    if kind == "forward-last":
        return make_forward_last(scaled(MOST_CROSSREFS_PER_TOPIC, scale), rng)
    if kind == "paragraphs":
        return make_paragraphs(scaled(MOST_PARAGRAPHS_PER_TOPIC, scale), rng)
    if kind == "long-lines":
        return make_long_lines(scaled(LONG_LINES, scale), rng)
    if kind == "nameless":
        return make_nameless(scaled(NAMELESS_TOPICS, scale), rng)
    raise SystemExit("unknown kind: " + kind)


KINDS = ("realistic", "crossrefs", "names-asc", "names-desc", "names-rand",
         "forward-last", "paragraphs", "long-lines", "nameless")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kind", choices=KINDS)
    parser.add_argument("output")
    parser.add_argument("--scale", choices=("full", "tenth"), default="full")
    parser.add_argument("--megabytes", type=float, default=1.0)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args(argv)
    data = make_source(args.kind, args.scale, args.megabytes, args.seed).data()
    with open(args.output, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])
