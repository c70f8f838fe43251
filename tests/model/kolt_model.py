# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""An executable model of kolt, written from its description alone.

The model takes the command-line arguments and the bytes of the help source
and predicts what kolt prints after its banner, its exit code and every byte
of the help file it leaves behind. It is deliberately written in the shape of
the described algorithms (one class per component, the same names) rather
than in the shape of the C++ program, so that the two can disagree.

Standard library only.
"""

from __future__ import annotations

import dataclasses

CR = 0x0D
LF = 0x0A
BLANK = 0x20
END_MARKER = bytes([26])
BYTE_ORDER_MARK = b"\xef\xbb\xbf"

SYNTAX_MESSAGE = (
    b"\r\n"
    b"  Syntax:  KOLT <Help text>[.TXT] [<Help file>[.HLP] ]"
    b"\r\n\r\n"
    b"           Help text = Help file source"
    b"\r\n"
    b"           Help file = Compiled help file"
    b"\r\n"
)

TOPIC_TYPE_ID = 10000
INDEX_TYPE_ID = 10001
HEADER_MAGIC = b"FBHF"
OUTPUT_BUFFER_SIZE = 1024
PARAGRAPH_BUFFER_SIZE = 4096
PLACEHOLDER = 0xFFFF

# The largest index capacity whose position array fits a 16-bit byte count.
MAX_INDEX_CAPACITY = 16380
# The largest cross-reference table whose byte size fits 16 bits.
MAX_CROSS_REFS = 65535 // 5
MAX_PARAGRAPHS = 32767
MAX_OFFSET = 32767

PREDEFINED_CONTEXTS = {
    b"Cascade": 0xFF21,
    b"ChangeDir": 0xFF06,
    b"Clear": 0xFF14,
    b"Close": 0xFF27,
    b"CloseAll": 0xFF22,
    b"Copy": 0xFF12,
    b"Cut": 0xFF11,
    b"DosShell": 0xFF07,
    b"Dragging": 0x0001,
    b"Exit": 0xFF08,
    b"New": 0xFF01,
    b"Next": 0xFF25,
    b"Open": 0xFF02,
    b"Paste": 0xFF13,
    b"Prev": 0xFF26,
    b"Resize": 0xFF23,
    b"Save": 0xFF03,
    b"SaveAll": 0xFF05,
    b"SaveAs": 0xFF04,
    b"Tile": 0xFF20,
    b"Undo": 0xFF10,
    b"Zoom": 0xFF24,
}


def upper_case_ascii(text: bytes) -> bytes:
    return bytes(b - 32 if 0x61 <= b <= 0x7A else b for b in text)


def to_int16(value: int) -> int:
    value &= 0xFFFF
    return value - 0x10000 if value >= 0x8000 else value


def u16(value: int) -> bytes:
    return (value & 0xFFFF).to_bytes(2, "little")


def u32(value: int) -> bytes:
    return (value & 0xFFFFFFFF).to_bytes(4, "little")


class FatalExit(Exception):
    def __init__(self, code: int):
        super().__init__(code)
        self.code = code


# --------------------------------------------------------------------------
# Messages


class Messages:
    def __init__(self):
        self.output = bytearray()
        self.location = b""
        self.line_count = lambda: 0

    def print_message(self, prefix: bytes, text: bytes) -> None:
        text = text[:255]
        count = self.line_count()
        if count > 0:
            line = prefix + b": " + self.location + b"(" + str(count).encode() + b"): " + text + b"\r\n"
        else:
            line = prefix + b": " + self.location + b" " + text
        # A composed line longer than 255 bytes is written whole.
        self.output += line

    def report_error(self, text: bytes) -> None:
        self.print_message(b"Error", text)
        raise FatalExit(1)

    def report_warning(self, text: bytes) -> None:
        self.print_message(b"Warning", text)


# --------------------------------------------------------------------------
# Driver names


def derive_file_name(name: bytes, extension: bytes, force: bool) -> bytes:
    n = upper_case_ascii(name[:79])
    extension = extension[:4]
    cut = max(n.rfind(b"\\"), n.rfind(b":"))
    directory = n[: cut + 1]
    rest = n[cut + 1 :]
    dot = rest.find(b".")
    if dot < 0:
        base, ext = rest, b""
    else:
        base, ext = rest[:dot], rest[dot:]
    if force or not ext:
        return (directory[:67] + base[:8] + extension)[:79]
    return n


# --------------------------------------------------------------------------
# Output stream: a write-back buffer in front of a sparse file image


class OutputStream:
    def __init__(self):
        self.disk = bytearray()
        self.buffer = bytearray()
        self.buffer_start = 0

    def _write_out(self) -> None:
        if not self.buffer:
            return
        end = self.buffer_start + len(self.buffer)
        if len(self.disk) < end:
            self.disk.extend(bytes(end - len(self.disk)))
        self.disk[self.buffer_start : end] = self.buffer
        self.buffer_start = end
        self.buffer.clear()

    def write(self, data: bytes) -> None:
        done = 0
        while done < len(data):
            if len(self.buffer) == OUTPUT_BUFFER_SIZE:
                self._write_out()
            room = OUTPUT_BUFFER_SIZE - len(self.buffer)
            piece = data[done : done + room]
            self.buffer += piece
            done += len(piece)

    def seek(self, position: int) -> None:
        self._write_out()
        self.buffer_start = max(position, 0)

    def position(self) -> int:
        return self.buffer_start + len(self.buffer)

    def size(self) -> int:
        self._write_out()
        return len(self.disk)

    def close(self) -> None:
        self._write_out()


# --------------------------------------------------------------------------
# Line reader


class SourceStream:
    """The source bytes as the reader sees them, one byte per Read."""

    def __init__(self, data: bytes):
        if data.startswith(BYTE_ORDER_MARK):
            data = data[len(BYTE_ORDER_MARK) :]
        if CR not in data and LF in data:
            data = data.replace(b"\n", b"\r\n")
        self.data = data
        self.next = 0
        self.ok = True

    def read_byte(self) -> int:
        if not self.ok:
            return 0
        if self.next >= len(self.data):
            self.ok = False
            return 0
        byte = self.data[self.next]
        self.next += 1
        return byte


class LineReader:
    def __init__(self, source: SourceStream):
        self.source = source
        self.line_buffer = b""
        self.pushed_back = False
        self.source_line_count = 0

    def read_source_line(self) -> bytes:
        if not self.source.ok:
            return END_MARKER
        if not self.pushed_back:
            stored = bytearray()
            while not stored or not (stored[-1] == CR or len(stored) == 254 or not self.source.ok):
                stored.append(self.source.read_byte())
            self.line_buffer = bytes(stored[:-1])
            self.source.read_byte()
        self.source_line_count = to_int16(self.source_line_count + 1)
        if self.line_buffer[:1] == b";":
            self.line_buffer = b""
        self.pushed_back = False
        return self.line_buffer

    def push_back_line(self, line: bytes) -> None:
        self.line_buffer = line
        self.pushed_back = True
        self.source_line_count = to_int16(self.source_line_count - 1)

    def skip_empty_lines(self) -> None:
        while True:
            line = self.read_source_line()
            if line:
                break
        self.push_back_line(line)


# --------------------------------------------------------------------------
# Topic headers


def is_word_character(byte: int) -> bool:
    return 0x41 <= byte <= 0x5A or 0x61 <= byte <= 0x7A or 0x30 <= byte <= 0x39 or byte == 0x5F


def next_word(line: bytes, position: int) -> tuple[bytes, int]:
    """Returns the word and the new 1-based position."""
    while position <= len(line) and line[position - 1] in (BLANK, 8):
        position += 1
    if position > len(line):
        return b"", position
    start = position
    position += 1
    if is_word_character(line[start - 1]):
        while position <= len(line) and is_word_character(line[position - 1]):
            position += 1
    return line[start - 1 : position - 1], position


def convert_number(word: bytes) -> int | None:
    if not word or not all(0x30 <= b <= 0x39 for b in word):
        return None
    value = int(word)
    return value if value <= 2147483647 else None


@dataclasses.dataclass
class TopicHeaderEntry:
    name: bytes
    value: int


class HeaderParser:
    def __init__(self, messages: Messages):
        self.messages = messages
        self.context_counter = 2

    def parse_topic_header(self, line: bytes) -> list[TopicHeaderEntry] | None:
        """Returns the chain head first (the last name written first)."""
        word, position = next_word(line, 1)
        if word != b".":
            return None
        word, position = next_word(line, position)
        if upper_case_ascii(word) != b"TOPIC":
            self.messages.report_error(b"TOPIC expected")
        return self.parse_topic_name_list(line, position)

    def parse_topic_name_list(self, line: bytes, position: int) -> list[TopicHeaderEntry]:
        chain: list[TopicHeaderEntry] = []
        while True:
            entry, position = self.parse_topic_name(line, position)
            chain.insert(0, entry)
            word, after = next_word(line, position)
            if word != b",":
                return chain
            position = after

    def parse_topic_name(self, line: bytes, position: int) -> tuple[TopicHeaderEntry, int]:
        name, position = next_word(line, position)
        if not name:
            self.messages.report_error(b"Expected topic definition")
        word, after = next_word(line, position)
        if word == b"=":
            number_word, position = next_word(line, after)
            number = convert_number(number_word)
            if number is None:
                self.messages.report_error(b"Expected numeric")
            value = number & 0xFFFF
            self.context_counter = value
        elif name in PREDEFINED_CONTEXTS:
            value = PREDEFINED_CONTEXTS[name]
        else:
            self.context_counter = (self.context_counter + 1) & 0xFFFF
            value = self.context_counter
        return TopicHeaderEntry(name, value), position


# --------------------------------------------------------------------------
# Paragraphs and cross-reference marks


@dataclasses.dataclass
class TextParagraph:
    is_wrapped: bool
    text_bytes: bytes


@dataclasses.dataclass
class PendingCrossRef:
    target: bytes
    offset: int
    length: int


UNDECIDED, WRAPPED, UNWRAPPED = range(3)


class ParagraphReader:
    def __init__(self, reader: LineReader, messages: Messages):
        self.reader = reader
        self.messages = messages
        self.buffer = bytearray()
        self.pending: list[PendingCrossRef] = []
        self.topic_text_offset = 0

    def start_topic(self) -> None:
        self.pending = []
        self.topic_text_offset = 0

    def read_next_paragraph(self) -> TextParagraph | None:
        self.buffer = bytearray()
        layout = UNDECIDED
        line = self.reader.read_source_line()
        while not line:
            self.append_to_paragraph_buffer(line, wrapped=False)
            line = self.reader.read_source_line()
        if self.ends_paragraph(line, layout):
            self.reader.push_back_line(line)
            return None
        while not self.ends_paragraph(line, layout):
            if layout == UNDECIDED:
                layout = UNWRAPPED if line[0] == BLANK else WRAPPED
            line = self.cut_cross_ref_marks(line)
            self.append_to_paragraph_buffer(line, wrapped=layout == WRAPPED)
            line = self.reader.read_source_line()
        self.reader.push_back_line(line)
        paragraph = TextParagraph(layout == WRAPPED, bytes(self.buffer))
        self.topic_text_offset += len(paragraph.text_bytes)
        return paragraph

    @staticmethod
    def ends_paragraph(line: bytes, layout: int) -> bool:
        if not line or line[0] == ord("."):
            return True
        if line == END_MARKER:
            return True
        if line[0] == BLANK:
            return layout == WRAPPED
        return layout == UNWRAPPED

    def append_to_paragraph_buffer(self, line: bytes, wrapped: bool) -> None:
        if len(line) + len(self.buffer) > PARAGRAPH_BUFFER_SIZE - 1:
            self.messages.report_error(b"Topic too large.")
        self.buffer += line
        self.buffer.append(BLANK if wrapped else CR)

    def cut_cross_ref_marks(self, line: bytes) -> bytes:
        line = bytearray(line)
        scan = 1
        while True:
            brace = line.find(b"{", scan - 1)
            if brace < 0:
                return bytes(line)
            scan = brace + 2
            if scan <= len(line) and line[scan - 1] == ord("{"):
                del line[scan - 1]
                scan += 1
                continue
            close = line.find(b"}", scan - 1)
            if close < 0:
                self.messages.report_error(b"Unterminated topic reference: closing '}' is missing.")
            shown = close - (scan - 1)
            colon = line.find(b":", scan - 1)
            if 0 <= colon < close:
                target = bytes(line[colon + 1 : close])
                shown = colon - (scan - 1)
                del line[colon:close]
            else:
                target = bytes(line[scan - 1 : close])
            offset = self.topic_text_offset + len(self.buffer) + (scan - 1)
            self.add_pending_cross_ref(target, offset, shown)
            for i in range(scan - 1, scan - 1 + shown):
                if line[i] == BLANK:
                    line[i] = 0xFF
            del line[scan - 1 + shown]
            del line[scan - 2]
            scan = scan + shown - 1

    def add_pending_cross_ref(self, target: bytes, offset: int, length: int) -> None:
        if offset > MAX_OFFSET or len(self.pending) == MAX_CROSS_REFS:
            self.messages.report_error(b"Topic too large.")
        self.pending.append(PendingCrossRef(target, offset, length))


# --------------------------------------------------------------------------
# Reference table


@dataclasses.dataclass
class ReferenceEntry:
    name: bytes
    resolved: bool = False
    value: int = 0
    patch_sites: list[int] = dataclasses.field(default_factory=list)  # most recent first


class ReferenceTable:
    def __init__(self, messages: Messages):
        self.messages = messages
        self.entries: dict[bytes, ReferenceEntry] | None = None

    def find_or_add_reference(self, name: bytes) -> ReferenceEntry:
        if self.entries is None:
            self.entries = {}
        key = upper_case_ascii(name)
        entry = self.entries.get(key)
        if entry is None:
            entry = ReferenceEntry(name)
            self.entries[key] = entry
        return entry

    def record_reference(self, name: bytes, stream: OutputStream) -> None:
        entry = self.find_or_add_reference(name)
        if entry.resolved:
            stream.write(u16(entry.value))
            return
        entry.patch_sites.insert(0, stream.position())
        stream.write(u16(PLACEHOLDER))

    def resolve_reference(self, name: bytes, value: int, stream: OutputStream) -> None:
        entry = self.find_or_add_reference(name)
        if entry.resolved:
            self.messages.report_error(b"Redefinition of " + entry.name)
        here = stream.position()
        for site in entry.patch_sites:
            stream.seek(site)
            stream.write(u16(value))
        stream.seek(here)
        entry.patch_sites = []
        entry.resolved = True
        entry.value = value

    def warn_undefined_references(self) -> None:
        if self.entries is None:
            return
        for key in sorted(self.entries):
            entry = self.entries[key]
            if not entry.resolved:
                self.messages.report_warning(b'Topic referenced but not defined: "' + entry.name + b'"')


# --------------------------------------------------------------------------
# Help file writer


class ContextIndex:
    def __init__(self):
        self.numbers: list[int] = []  # used slots, ascending
        self.positions: list[int] = []

    def capacity(self) -> int:
        return 0 if not self.numbers else (len(self.numbers) // 10 + 1) * 10

    def store(self) -> bytes:
        capacity = self.capacity()
        unused = capacity - len(self.numbers)
        out = bytearray(u16(len(self.numbers)) + u16(capacity))
        out += b"".join(u16(n) for n in self.numbers) + b"\xff\xff" * unused
        out += b"".join(u32(p) for p in self.positions) + b"\xff\xff\xff\xff" * unused
        return bytes(out)


class HelpFileWriter:
    def __init__(self, stream: OutputStream, messages: Messages):
        self.stream = stream
        self.messages = messages
        self.index = ContextIndex()
        # The run always creates the help file empty, so Open starts anew.
        stream.seek(0)
        stream.size()
        self.index_start = 12
        stream.seek(12)

    def record_topic_position(self, number: int) -> None:
        numbers = self.index.numbers
        low, high = 0, len(numbers)
        while low < high:
            mid = (low + high) // 2
            if numbers[mid] < number:
                low = mid + 1
            else:
                high = mid
        if low < len(numbers) and numbers[low] == number:
            self.index.positions[low] = self.index_start
            return
        if len(numbers) + 1 > MAX_INDEX_CAPACITY - 1:
            self.messages.report_error(b"Too many topics.")
        numbers.insert(low, number)
        self.index.positions.insert(low, self.index_start)

    def store_topic(self, paragraphs: list[TextParagraph], cross_refs: list[PendingCrossRef], hook) -> None:
        stream = self.stream
        stream.seek(self.index_start)
        stream.write(u16(TOPIC_TYPE_ID))
        stream.write(u16(len(paragraphs)))
        for paragraph in paragraphs:
            stream.write(u16(len(paragraph.text_bytes)))
            stream.write(bytes([1 if paragraph.is_wrapped else 0]))
            stream.write(paragraph.text_bytes)
        stream.write(u16(len(cross_refs)))
        for ref in cross_refs:
            hook(ref)
            stream.write(u16(ref.offset) + bytes([ref.length]))
        self.index_start = stream.position()

    def finish(self) -> None:
        stream = self.stream
        stream.seek(self.index_start)
        stream.write(u16(INDEX_TYPE_ID))
        stream.write(self.index.store())
        stream.seek(0)
        size = stream.size() - 8
        stream.write(HEADER_MAGIC + u32(size) + u32(self.index_start))
        stream.close()


# --------------------------------------------------------------------------
# Compilation loop


class Compiler:
    def __init__(self, source: bytes, messages: Messages, output: OutputStream):
        self.messages = messages
        self.output = output
        self.reader = LineReader(SourceStream(source))
        messages.line_count = lambda: self.reader.source_line_count
        self.headers = HeaderParser(messages)
        self.paragraphs = ParagraphReader(self.reader, messages)
        self.references = ReferenceTable(messages)

    def compile_help_file(self) -> None:
        writer = HelpFileWriter(self.output, self.messages)
        while self.reader.source.ok:
            self.compile_topic(writer)
        self.references.warn_undefined_references()
        writer.finish()

    def compile_topic(self, writer: HelpFileWriter) -> None:
        self.reader.skip_empty_lines()
        line = self.reader.read_source_line()
        chain = self.headers.parse_topic_header(line)
        topic: list[TextParagraph] = []
        self.paragraphs.start_topic()
        while True:
            paragraph = self.paragraphs.read_next_paragraph()
            if paragraph is None:
                break
            if len(topic) == MAX_PARAGRAPHS:
                self.messages.report_error(b"Topic too large.")
            topic.append(paragraph)
        pending = self.paragraphs.pending
        for entry in chain or []:
            self.references.resolve_reference(entry.name, entry.value, writer.stream)
            writer.record_topic_position(entry.value)
        writer.store_topic(topic, pending, lambda ref: self.references.record_reference(ref.target, writer.stream))
        self.reader.skip_empty_lines()


# --------------------------------------------------------------------------
# The whole program


@dataclasses.dataclass
class Outcome:
    output: bytes  # standard output after the banner
    exit_code: int
    help_file: bytes | None  # None when no help file was created


def run_program(arguments: list[bytes], files: dict[bytes, bytes]) -> Outcome:
    """Runs the model on the given arguments; files maps upper-cased names to
    contents (the file system as the driver finds names)."""
    messages = Messages()
    if not arguments or arguments[0] == b"/?":
        return Outcome(SYNTAX_MESSAGE, 0, None)
    source_name = derive_file_name(arguments[0], b".TXT", False)
    try:
        if source_name not in files:
            messages.report_error(b'File not found: "' + source_name + b'"')
        if len(arguments) >= 2:
            output_name = derive_file_name(arguments[1], b".HLP", False)
        else:
            output_name = derive_file_name(source_name, b".HLP", True)
        output = OutputStream()
        messages.location = output_name
        try:
            Compiler(files[source_name], messages, output).compile_help_file()
        except FatalExit:
            return Outcome(bytes(messages.output), 1, bytes(output.disk))
        return Outcome(bytes(messages.output), 0, bytes(output.disk))
    except FatalExit as fatal:
        return Outcome(bytes(messages.output), fatal.code, None)


def compile_source(source: bytes) -> Outcome:
    """The outcome of `kolt src.txt out.hlp` for the given source bytes."""
    return run_program([b"src.txt", b"out.hlp"], {b"SRC.TXT": source})
