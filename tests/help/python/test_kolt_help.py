# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""The Python package kolt_help over the shared library, against help files
that kolt compiled (showcase.hlp's contents are spelt out by kolt-dump's
golden dump) and damaged ones."""

import pytest

import kolt_help
from kolt_help import CrossReference, HelpFile, HelpFileError, Paragraph

NO_SUCH_TOPIC = 5


def test_index_and_a_topic(showcase):
    help_file = HelpFile(showcase)
    assert help_file.context_numbers == (3, 20, 21, 65313)
    topic = help_file.topic(20)
    assert (topic.position, topic.end) == (69, 268)
    assert topic.context_numbers == (3, 20)
    assert topic.paragraphs == [
        Paragraph(True, b"Welcome. See the\xffdetails, Missing and the\xffindex. Brackets "
                        b"[like these] and a back\\slash stay readable. "),
        Paragraph(False, b"\r  An unwrapped line\twith a tab\r  and a second one with Cascade\r"),
    ]
    assert topic.cross_references == [
        CrossReference(14, 11, 21, True),
        CrossReference(27, 7, 0xFFFF, False),
        CrossReference(39, 9, 0xFFFF, False),
        CrossReference(160, 7, 65313, True),
    ]
    assert topic.text == b"".join(p.text for p in topic.paragraphs)
    shown = [topic.text[r.offset - 1:r.offset - 1 + r.length] for r in topic.cross_references]
    assert shown == [b"the\xffdetails", b"Missing", b"the\xffindex", b"Cascade"]


def test_iteration_walks_the_topics_in_file_order(showcase):
    with HelpFile(showcase) as help_file:
        topics = list(help_file)
    assert [t.position for t in topics] == [12, 69, 268, 413]
    assert [t.context_numbers for t in topics] == [(), (3, 20), (21,), (65313,)]
    # Topics outlive the closed file.
    assert topics[0].text == b"This line is the text of a topic without names. "
    assert topics[3].layout(80).lines == ["The window command, Details again."]


def test_bytes_in_memory_read_as_the_file_does(showcase):
    from_path = list(HelpFile(showcase))
    from_memory = list(HelpFile.from_bytes(showcase.read_bytes()))
    assert [(t.position, t.text, t.cross_references) for t in from_memory] == \
        [(t.position, t.text, t.cross_references) for t in from_path]


def test_layout_as_the_viewer_lays_it_out(showcase):
    layout = HelpFile(showcase).topic(20).layout(30)
    assert layout.width == 30
    assert layout.lines == [
        "Welcome. See the details,",
        "Missing and the index.",
        "Brackets [like these] and a",
        "back\\slash stay readable.",
        "",
        "  An unwrapped line     with a",  # the tab: blanks to column 24
        " tab",
        "  and a second one with Cascad",
        "e",
    ]
    shown = ["".join(layout.lines[s.line][s.first:s.end] for s in r.spans)
             for r in layout.cross_references]
    assert shown == ["the details", "Missing", "the index", "Cascade"]
    assert [r.index for r in layout.cross_references] == [0, 1, 2, 3]
    assert [len(r.spans) for r in layout.cross_references] == [1, 1, 1, 2]


def test_wide_and_multibyte_characters_in_columns_and_in_characters(compile_help):
    path = compile_help(".topic Wide=5\n\u65e5\u672c {\u6f22\u5b57:Wide} and caf\u00e9 "
                        "{na\u00efve:Wide}.\n".encode())
    layout = HelpFile(path).topic(5).layout(40)
    assert layout.lines == ["\u65e5\u672c \u6f22\u5b57 and caf\u00e9 na\u00efve."]
    wide, accented = (r.spans[0] for r in layout.cross_references)
    assert (wide.first_column, wide.end_column, wide.first, wide.end) == (5, 9, 3, 5)
    assert (accented.first_column, accented.end_column) == (19, 24)
    assert layout.lines[0][accented.first:accented.end] == "na\u00efve"
    # Narrower than the wide word: it is broken where it reaches the edge.
    assert HelpFile(path).topic(5).layout(3).lines[:3] == ["\u65e5", "\u672c", "\u6f22"]


def test_a_help_file_that_does_not_open(tmp_path, good):
    (tmp_path / "text.txt").write_text("plain text\n")
    cases = [
        (lambda: HelpFile(tmp_path / "missing.hlp"), 1, "Could not open the help file."),
        (lambda: HelpFile(tmp_path / "text.txt"), 3, "Not a help file."),
        (lambda: HelpFile.from_bytes(b""), 3, "Not a help file."),
        (lambda: HelpFile.from_bytes(good.read_bytes()[:100]), 4,
         "Damaged help file: the file is shorter than its header says."),
    ]
    for open_it, status, message in cases:
        with pytest.raises(HelpFileError) as raised:
            open_it()
        assert (raised.value.status, str(raised.value)) == (status, message)


def test_a_damaged_topic_fails_alone(good):
    data = bytearray(good.read_bytes())
    help_file = HelpFile.from_bytes(bytes(data))
    first, second, _ = list(help_file)
    data[second.position + 2:second.position + 4] = b"\xff\x7f"  # its paragraph count
    damaged = HelpFile.from_bytes(bytes(data))
    with pytest.raises(HelpFileError) as raised:
        damaged.topic(second.context_numbers[0])
    assert str(raised.value).startswith("Damaged help file: ")
    with pytest.raises(HelpFileError) as walked:
        list(damaged)
    # The walk reads blocks; the topic's own read fails alike.
    assert (walked.value.status, str(walked.value)) == (raised.value.status, str(raised.value))
    assert damaged.topic(first.context_numbers[0]).text == first.text


def test_what_is_not_there(showcase):
    help_file = HelpFile(showcase)
    with pytest.raises(HelpFileError) as raised:
        help_file.topic(7)
    assert raised.value.status == NO_SUCH_TOPIC
    assert raised.value.message == "No topic has the context number 7."
    for bad in (-1, 65536):
        with pytest.raises(HelpFileError):
            help_file.topic(bad)
    with pytest.raises(HelpFileError) as raised:
        help_file.topic(21).layout(0)
    assert str(raised.value) == "The width must be from 1 to 32767 columns, not 0."
    with pytest.raises(HelpFileError):
        help_file.topic_at(13)
    help_file.close()
    with pytest.raises(HelpFileError) as raised:
        help_file.topic(21)
    assert str(raised.value) == "The help file is closed."


def test_the_library_version():
    assert kolt_help.library_version() == "1.2.0"


def _read_everything(path):
    return [(t.position, t.end, t.context_numbers, t.text, t.paragraphs, t.cross_references)
            for t in HelpFile(path)]


def test_one_call_a_topic_reads_what_the_calls_per_item_read(showcase, compile_help,
                                                              monkeypatch):
    # Many paragraphs and cross-references, wrapped and not, resolved, to
    # the topic itself and never defined, and a topic without any.
    many = b"".join(b"{w%d:T%d} line %d of Big\r\n" % (i, i % 7, i) +
                    (b"\r\n" if i % 3 == 0 else b"") + (b" an unwrapped line\r\n\r\n"
                                                       if i % 5 == 0 else b"")
                    for i in range(300))
    source = (b".topic Big\r\n" + many + b".topic T0, T1 = 9, T2, T3\r\n{Big} and {None}\r\n"
              b".topic T4, T5, T6\r\n\r\n")
    big = compile_help(source)
    assert kolt_help._native.HAS_TOPIC_CONTENTS and kolt_help._native.HAS_TOPIC_BLOCK
    in_one_call = [_read_everything(path) for path in (showcase, big)]
    # A buffer smaller than every block: each topic is read again into a
    # larger one.
    monkeypatch.setattr(kolt_help, "_first_block_capacity", 8)
    assert in_one_call == [_read_everything(path) for path in (showcase, big)]
    monkeypatch.setattr(kolt_help, "_read_in_blocks", False)
    assert in_one_call == [_read_everything(path) for path in (showcase, big)]
    monkeypatch.setattr(kolt_help, "_read_in_one_call", False)
    assert in_one_call == [_read_everything(path) for path in (showcase, big)]
    topics = in_one_call[1]
    assert len(topics[0][4]) > 150 and len(topics[0][5]) == 300
    assert [len(t[5]) for t in topics[1:]] == [2, 0]
    assert {r.resolved for r in topics[0][5]} == {True}
    assert [r.resolved for r in topics[1][5]] == [True, False]


@pytest.mark.parametrize("size, records, expected", [
    (12, [(5, 2, 9, 1, 0)], [(5, 2, 9, True)]),
    (12, [(-3, 255, 0xFFFF, 0, 0), (1, 1, 0, 1, 0)], [(-3, 255, 0xFFFF, False), (1, 1, 0, True)]),
    # A later library's longer records: what comes after the known values
    # is stepped over.
    (20, [(5, 2, 9, 1, 0, 7, 7), (6, 3, 8, 0, 0, 7, 7)], [(5, 2, 9, True), (6, 3, 8, False)]),
])
def test_block_records_are_read_by_their_size(size, records, expected):
    import struct
    packed = b"".join(struct.pack("@iIHBB" + "i" * ((size - 12) // 4), *record)
                      for record in records)
    read = list(kolt_help._block_reference_format(size).iter_unpack(packed))
    assert read == expected
    assert all(type(record[-1]) is bool for record in read)


@pytest.mark.parametrize("values, fields, records, expected", [
    ("ii?", 3, [0, 5, 1, 5, 7, 0], [(0, 5, True), (5, 7, False)]),
    # A later library's further values are stepped over.
    ("ii?", 5, [0, 5, 1, -1, -1, 5, 7, 0, 9, 9], [(0, 5, True), (5, 7, False)]),
    ("iii?", 4, [14, 11, 0xFFFF, 0, -3, 2, 21, 1], [(14, 11, 0xFFFF, False), (-3, 2, 21, True)]),
    ("iii?", 6, [14, 11, 21, 1, 7, 7], [(14, 11, 21, True)]),
])
def test_records_of_int32_values_read_with_their_flag_as_bool(values, fields, records, expected):
    import ctypes
    array = (ctypes.c_int32 * len(records))(*records)
    read = list(kolt_help._record_format(values, fields).iter_unpack(array))
    assert read == expected
    assert all(type(record[-1]) is bool for record in read)
