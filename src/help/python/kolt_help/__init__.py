# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Reads help files that kolt compiled, through libkolt-help's C interface.

    from kolt_help import HelpFile, HelpFileError

    with HelpFile("app.hlp") as help_file:
        topic = help_file.topic(100)
        layout = topic.layout(60)
        print("\\n".join(layout.lines))

Every failure is a HelpFileError with the library's message. Texts of
paragraphs are bytes as the file stores them; laid-out lines are str.
"""

from __future__ import annotations

import collections
import ctypes
import os
import struct
import sys
from _thread import allocate_lock
from ctypes import byref, c_int32, c_size_t, c_uint16, c_uint32, c_void_p
from itertools import repeat

from . import _native

# The annotations are for type checkers only: typing itself is not imported,
# which would cost more than reading a small help file.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Iterator, NamedTuple, Optional, Union

__all__ = ["CrossReference", "HelpFile", "HelpFileError", "LaidOutReference", "Layout",
           "Paragraph", "Span", "Topic", "UNRESOLVED_TARGET", "library_version"]

UNRESOLVED_TARGET = _native.UNRESOLVED_TARGET

_c = _native.library
_topic_block_at = _native.topic_block_at


def library_version() -> str:
    """The version of the libkolt-help that was loaded."""
    return _c.kolt_help_version().decode()


class HelpFileError(Exception):
    """A call of the library failed: `status` is its status code, the text
    its message, such as "No topic has the context number 7."."""

    def __init__(self, status: int, message: str) -> None:
        super().__init__(message)
        self.status = status
        self.message = message


if TYPE_CHECKING:
    class Paragraph(NamedTuple):
        wrapped: bool  # joined lines to re-flow; else the lines as written
        text: bytes    # each line ends in a blank (wrapped) or b"\r" (not)

    class CrossReference(NamedTuple):
        offset: int  # 1-based position of the first shown byte in Topic.text
        length: int  # shown bytes
        target: int  # context number; UNRESOLVED_TARGET when resolved is False
        resolved: bool

    class Span(NamedTuple):
        """Where (part of) a cross-reference shows on one line of a layout."""
        line: int
        first_column: int  # screen columns, from 0; end_column is one past the last
        end_column: int
        first: int         # characters of the line's str: line[first:end]
        end: int

    class LaidOutReference(NamedTuple):
        index: int  # in Topic.cross_references
        target: int
        resolved: bool
        spans: tuple[Span, ...]

    class Layout(NamedTuple):
        """A topic's text as kolt's viewer lays it out at a width."""
        width: int
        lines: list[str]
        cross_references: list[LaidOutReference]  # those that show, in text order
else:
    def _named_tuple(name: str, fields: str, doc: Optional[str] = None) -> type:
        made = collections.namedtuple(name, fields, module=__name__)
        if doc:
            made.__doc__ = doc
        return made

    Paragraph = _named_tuple("Paragraph", "wrapped text")
    CrossReference = _named_tuple("CrossReference", "offset length target resolved")
    Span = _named_tuple("Span", "line first_column end_column first end",
                        "Where (part of) a cross-reference shows on one line of a layout.")
    LaidOutReference = _named_tuple("LaidOutReference", "index target resolved spans")
    Layout = _named_tuple("Layout", "width lines cross_references",
                          "A topic's text as kolt's viewer lays it out at a width.")


def _in_range(value: int, low: int, high: int, what: str) -> int:
    """value as a C integer from low to high; one that does not fit is an
    OverflowError rather than a number the C type wraps it to."""
    if not isinstance(value, int):
        raise TypeError("%s must be an int, not %r" % (what, value))
    if not low <= value <= high:
        raise OverflowError("%s is from %d to %d, not %d." % (what, low, high, value))
    return value


_SIZE_MAX = 2 ** (8 * ctypes.sizeof(c_size_t)) - 1


def _check(status: int, error, handle: Optional[int]) -> None:
    if status != _native.OK:
        message = error(handle).decode("utf-8", "replace") if handle else ""
        if not message:
            message = _c.kolt_help_status_text(status).decode()
        raise HelpFileError(status, message)


# Topics are read with one call each where the library offers it; the
# tests turn it off to compare with the calls per paragraph, and turn off
# the blocks alone to compare them with kolt_help_topic_read_contents.
_read_in_one_call = True
_read_in_blocks = True


# Paragraph((wrapped, text)) and CrossReference((...)) as a builtin makes
# them, without the Python-level __new__ of a named tuple.
_tuple_new = tuple.__new__
# ctypes.string_at without its Python-level wrapper.
_string_at = ctypes._string_at
_object_new = object.__new__

# kolt_help_topic_contents as the library fills it, unpacked in one call.
_CONTENTS = struct.Struct("@" + "".join(
    {c_size_t: "N", c_int32: "i", c_void_p: "P"}[kind]
    for _, kind in _native.TopicContents._fields_))

# A record's int32 values, the flag (0 or 1) read as a bool from the byte
# that holds its value; a later library's further values are skipped.
_FLAG = "?3x" if sys.byteorder == "little" else "3x?"
_record_formats: dict[tuple[str, int], struct.Struct] = {}


def _record_format(values: str, fields: int) -> struct.Struct:
    """The Struct of a record whose first values are `values` ("i" an int32,
    "?" a flag) of `fields` in all."""
    made = _record_formats.get((values, fields))
    if made is None:
        layout = values.replace("?", _FLAG) + "4x" * (fields - len(values))
        made = _record_formats[(values, fields)] = struct.Struct("@" + layout)
    return made


# The records as this package knows them, looked up by the field count.
_PARAGRAPH_VALUES = "ii?"         # start in the text, length, wrapped
_CROSS_REFERENCE_VALUES = "iii?"  # offset, length, target, resolved
_PARAGRAPH = _record_format(_PARAGRAPH_VALUES, len(_PARAGRAPH_VALUES))
_CROSS_REFERENCE = _record_format(_CROSS_REFERENCE_VALUES, len(_CROSS_REFERENCE_VALUES))

# The context numbers of a topic by their count: a Struct of so many uint16.
_number_formats: dict[int, struct.Struct] = {}


def _numbers_format(count: int) -> struct.Struct:
    made = _number_formats.get(count)
    if made is None:
        made = _number_formats[count] = struct.Struct("@%dH" % count)
    return made


# A topic's block (kolt_help_topic_block_at): its header unpacked in one
# call (a later library's further members stay unread), and its records of
# cross-references read as (offset, length, target, resolved) with resolved
# a bool, whatever a later library adds after them.
_BLOCK_HEADER = struct.Struct("@" + "".join(
    {c_uint32: "I", c_int32: "i"}[kind] for _, kind in _native.TopicBlockHeader._fields_))
_BLOCK_REFERENCE_SIZE = ctypes.sizeof(_native.BlockCrossReference)
_block_reference_formats: dict[int, struct.Struct] = {}


def _block_reference_format(size: int) -> struct.Struct:
    made = _block_reference_formats.get(size)
    if made is None:
        made = _block_reference_formats[size] = struct.Struct(
            "@iIH?x%dx" % (size - _BLOCK_REFERENCE_SIZE))
    return made


_BLOCK_REFERENCE = _block_reference_format(_BLOCK_REFERENCE_SIZE)
# Structs of so many values of one kind ("I" uint32, "?" a flag byte read as
# a bool), by kind and count.
_arrays: dict[tuple[str, int], struct.Struct] = {}


def _array(kind: str, count: int) -> struct.Struct:
    made = _arrays[(kind, count)] = struct.Struct("@%d%s" % (count, kind))
    return made


# The bytes a walk's buffer starts with (the tests make it small).
_first_block_capacity = 65536


class _BlockBuffer:
    """Where the library copies one topic's block after another: a walk
    reuses it, and it grows to the largest block."""
    __slots__ = ("view", "array", "capacity", "size", "size_pointer")

    def __init__(self, capacity: int = 0) -> None:
        capacity = capacity or _first_block_capacity
        data = bytearray(capacity)
        self.view = memoryview(data)
        self.array = (ctypes.c_char * capacity).from_buffer(data)
        self.capacity = c_size_t(capacity)
        self.size = c_size_t()
        self.size_pointer = byref(self.size)


def _topic_from_block(pointer: c_void_p, view: memoryview) -> "Topic":
    """The Topic of the handle whose block view holds, made without
    Topic.__init__: every part comes out of the block by builtins, so that
    the work per paragraph and cross-reference is making it."""
    topic = _object_new(Topic)
    topic._pointer = pointer
    topic._handle = pointer.value
    (_, topic.position, topic.end, number_count, numbers_at, text_length, text_at,
     paragraph_count, bounds_at, flags_at, reference_count, references_at,
     reference_size) = _BLOCK_HEADER.unpack_from(view)
    topic.context_numbers = (_numbers_format(number_count).unpack_from(view, numbers_at)
                             if number_count else ())
    topic.text = text = view[text_at:text_at + text_length].tobytes()
    if paragraph_count:
        # The bounds and flags as tuples from one call each: iterating a
        # memoryview costs more per item.
        bounds = (_arrays.get(("I", paragraph_count + 1))
                  or _array("I", paragraph_count + 1)).unpack_from(view, bounds_at)
        wrapped = (_arrays.get(("?", paragraph_count))
                   or _array("?", paragraph_count)).unpack_from(view, flags_at)
        topic.paragraphs = list(map(
            _tuple_new, repeat(Paragraph, paragraph_count),
            zip(wrapped, map(text.__getitem__, map(slice, bounds, bounds[1:])))))
    else:
        topic.paragraphs = []
    if reference_count:
        topic.cross_references = list(map(
            _tuple_new, repeat(CrossReference, reference_count),
            (_BLOCK_REFERENCE if reference_size == _BLOCK_REFERENCE_SIZE
             else _block_reference_format(reference_size)).iter_unpack(
                view[references_at:references_at + reference_count * reference_size])))
    else:
        topic.cross_references = []
    return topic


def _numbers(function, error, handle: int) -> tuple[int, ...]:
    numbers = ctypes.POINTER(c_uint16)()
    count = c_size_t()
    _check(function(handle, byref(numbers), byref(count)), error, handle)
    return tuple(numbers[i] for i in range(count.value))


class Topic:
    """One topic, read whole when it is made; it stays usable after its
    HelpFile is closed."""

    def __init__(self, handle: c_void_p) -> None:
        self._pointer = handle  # for the calls made without conversions
        self._handle = handle.value
        self.position: int
        self.end: int
        self.context_numbers: tuple[int, ...]
        self.text: bytes
        self.paragraphs: list[Paragraph]
        self.cross_references: list[CrossReference]
        if _native.HAS_TOPIC_CONTENTS and _read_in_one_call:
            self._read_contents()
        else:
            self._read_each()

    def __del__(self, _free=_native.topic_free) -> None:
        # Bound when the module is read: at the interpreter's exit the
        # module's names may be gone before the last topic.
        pointer = self.__dict__.get("_pointer")
        if pointer is not None:
            _free(pointer)

    def _call(self, status: int) -> None:
        _check(status, _c.kolt_help_topic_error, self._handle)

    def _read_contents(self) -> None:
        """Everything from one call: the struct is unpacked at once and each
        array of records in one pass of struct, so that the work per
        paragraph and cross-reference is making it."""
        contents = _native.TopicContents(_native.TOPIC_CONTENTS_SIZE)
        status = _native.topic_read_contents(self._pointer, byref(contents))
        if status:
            self._call(status)
        (_, self.position, self.end, numbers, number_count, text, text_length,
         paragraphs, paragraph_count, paragraph_fields,
         references, reference_count, reference_fields) = _CONTENTS.unpack(contents)
        self.context_numbers = _numbers_format(number_count).unpack(
            (c_uint16 * number_count).from_address(numbers)) if number_count else ()
        self.text = text = _string_at(text, text_length) if text_length else b""
        if paragraph_count:
            records = (c_int32 * (paragraph_count * paragraph_fields)).from_address(paragraphs)
            self.paragraphs = [
                _tuple_new(Paragraph, (wrapped, text[start:start + length]))
                for start, length, wrapped
                in (_PARAGRAPH if paragraph_fields == 3
                    else _record_format(_PARAGRAPH_VALUES, paragraph_fields)).iter_unpack(records)]
        else:
            self.paragraphs = []
        if reference_count:
            records = (c_int32 * (reference_count * reference_fields)).from_address(references)
            self.cross_references = list(map(
                _tuple_new, repeat(CrossReference, reference_count),
                (_CROSS_REFERENCE if reference_fields == 4
                 else _record_format(_CROSS_REFERENCE_VALUES, reference_fields)).iter_unpack(records)))
        else:
            self.cross_references = []

    def _read_each(self) -> None:
        """The same through one call a paragraph and a cross-reference, as
        a library before 1.1 offers it."""
        handle = self._handle
        position, end = c_int32(), c_int32()
        self._call(_c.kolt_help_topic_position(handle, byref(position), byref(end)))
        self.position = position.value
        self.end = end.value
        self.context_numbers = _numbers(
            _c.kolt_help_topic_context_numbers, _c.kolt_help_topic_error, handle)
        text, length = c_void_p(), c_size_t()
        self._call(_c.kolt_help_topic_text(handle, byref(text), byref(length)))
        self.text = ctypes.string_at(text, length.value) if length.value else b""
        self.paragraphs = self._paragraphs()
        self.cross_references = self._cross_references()

    def _paragraphs(self) -> list[Paragraph]:
        count = c_size_t()
        self._call(_c.kolt_help_topic_paragraph_count(self._handle, byref(count)))
        paragraphs = []
        for index in range(count.value):
            paragraph = _native.ParagraphStruct()
            self._call(_c.kolt_help_topic_paragraph(self._handle, index, byref(paragraph)))
            text = ctypes.string_at(paragraph.text, paragraph.length) if paragraph.length else b""
            paragraphs.append(Paragraph(bool(paragraph.wrapped), text))
        return paragraphs

    def _cross_references(self) -> list[CrossReference]:
        count = c_size_t()
        self._call(_c.kolt_help_topic_cross_reference_count(self._handle, byref(count)))
        references = []
        for index in range(count.value):
            reference = _native.CrossReferenceStruct()
            self._call(_c.kolt_help_topic_cross_reference(self._handle, index, byref(reference)))
            references.append(CrossReference(reference.offset, reference.length,
                                             reference.target, bool(reference.resolved)))
        return references

    def layout(self, width: int) -> Layout:
        """The text laid out in a window of width columns (at least 1)."""
        if not isinstance(width, int) or width < 0:
            raise HelpFileError(_native.INVALID_ARGUMENT, "The width must be from 1 to 32767 columns, not %r." % (width,))
        _in_range(width, 0, _SIZE_MAX, "A width")
        handle = c_void_p()
        self._call(_c.kolt_help_topic_layout(self._handle, width, byref(handle)))
        try:
            return _read_layout(handle.value, width)
        finally:
            _c.kolt_help_layout_free(handle)

    def __repr__(self) -> str:
        return "<kolt_help.Topic at %d, context numbers %s>" % (self.position,
                                                               list(self.context_numbers))


class _Live:
    """`with help_file._live() as handle`: the handle between _enter and
    _leave."""
    __slots__ = ("_file",)

    def __init__(self, help_file: "HelpFile") -> None:
        self._file = help_file

    def __enter__(self) -> int:
        return self._file._enter()

    def __exit__(self, *exception: object) -> None:
        self._file._leave()


def _read_layout(handle: int, width: int) -> Layout:
    def call(status: int) -> None:
        _check(status, _c.kolt_help_layout_error, handle)

    count = c_size_t()
    call(_c.kolt_help_layout_line_count(handle, byref(count)))
    raw_lines = []
    for index in range(count.value):
        text, length = c_void_p(), c_size_t()
        call(_c.kolt_help_layout_line(handle, index, byref(text), byref(length)))
        raw_lines.append(ctypes.string_at(text, length.value) if length.value else b"")
    call(_c.kolt_help_layout_reference_count(handle, byref(count)))
    references = []
    for index in range(count.value):
        laid_out = _native.LaidOutReferenceStruct()
        call(_c.kolt_help_layout_reference(handle, index, byref(laid_out)))
        spans = []
        for span_index in range(laid_out.span_count):
            span = _native.SpanStruct()
            call(_c.kolt_help_layout_span(handle, index, span_index, byref(span)))
            line = raw_lines[span.line]
            first = len(line[:span.first_byte].decode("utf-8", "replace"))
            end = len(line[:span.end_byte].decode("utf-8", "replace"))
            spans.append(Span(span.line, span.first_column, span.end_column, first, end))
        references.append(LaidOutReference(laid_out.index, laid_out.target,
                                           bool(laid_out.resolved), tuple(spans)))
    lines = [line.decode("utf-8", "replace") for line in raw_lines]
    return Layout(width, lines, references)


class HelpFile:
    """An open help file. `HelpFile(path)` opens one on disk,
    `HelpFile.from_bytes(data)` one held in memory."""

    def __init__(self, path: Union[str, "os.PathLike[str]"]) -> None:
        self._open(lambda handle: _c.kolt_help_open(os.fsencode(path), handle))

    @classmethod
    def from_bytes(cls, data: bytes) -> "HelpFile":
        help_file = cls.__new__(cls)
        data = bytes(data)
        help_file._open(lambda handle: _c.kolt_help_open_bytes(data, len(data), handle))
        return help_file

    def _open(self, opener) -> None:
        handle = c_void_p()
        status = opener(byref(handle))
        if status != _native.OK:
            message = (_c.kolt_help_file_error(handle).decode("utf-8", "replace")
                       if handle.value else _c.kolt_help_status_text(status).decode())
            _c.kolt_help_file_free(handle)
            raise HelpFileError(status, message)
        # The C handle must not be freed while a call on it runs: close()
        # refuses new calls, waits for those running, then frees it.
        self._lock = allocate_lock()
        self._calls = 0
        self._closers: list = []  # locks held by close() until the calls end
        self._handle: Optional[int] = handle.value
        self._pointer = handle  # the same, for the calls made without conversions
        self._owned: Optional[int] = handle.value

    def __del__(self, _free=_c.kolt_help_file_free) -> None:
        _free(self.__dict__.get("_owned"))

    def _enter(self) -> int:
        """The handle, kept from being freed until _leave."""
        with self._lock:
            handle = self._handle
            if handle is None:
                raise HelpFileError(_native.INVALID_HANDLE, "The help file is closed.")
            self._calls += 1
        return handle

    def _leave(self) -> None:
        with self._lock:
            self._calls -= 1
            if self._calls == 0 and self._closers:
                for closer in self._closers:
                    closer.release()
                self._closers = []

    def _live(self) -> "_Live":
        """The handle, kept from being freed until the block ends."""
        return _Live(self)

    def close(self) -> None:
        """Frees the file once the calls that other threads are making on it
        have returned; topics already read stay usable. Calls after it raise
        HelpFileError."""
        closer = None
        with self._lock:
            self._handle = None
            if self._calls:
                closer = allocate_lock()
                closer.acquire()
                self._closers.append(closer)
        if closer is not None:
            closer.acquire()  # released by the last call's _leave
        with self._lock:
            owned, self._owned = self._owned, None
        _c.kolt_help_file_free(owned)

    def __enter__(self) -> "HelpFile":
        return self

    def __exit__(self, *exception: object) -> None:
        self.close()

    @property
    def context_numbers(self) -> tuple[int, ...]:
        """Every context number of the index, ascending."""
        with self._live() as handle:
            return _numbers(_c.kolt_help_file_context_numbers, _c.kolt_help_file_error, handle)

    def topic(self, context: int) -> Topic:
        """The topic that the context number leads to."""
        if not isinstance(context, int) or not 0 <= context <= 0xFFFF:
            raise HelpFileError(_native.INVALID_ARGUMENT, "A context number is from 0 to 65535, not %r." % (context,))
        topic = c_void_p()
        with self._live() as handle:
            _check(_c.kolt_help_find_topic(handle, context, byref(topic)),
                   _c.kolt_help_file_error, handle)
        return Topic(topic)

    def topic_at(self, position: int) -> Topic:
        """The topic whose record begins at the file position."""
        _in_range(position, -2 ** 31, 2 ** 31 - 1, "A file position")
        return self._topic_at(position)

    def _topic_at(self, position: int) -> Topic:
        topic = c_void_p()
        handle = self._enter()
        try:
            status = _native.topic_at(self._pointer, position, byref(topic))
            if status:
                _check(status, _c.kolt_help_file_error, handle)
        finally:
            self._leave()
        return Topic(topic)

    def _block_at(self, position: int, buffer: _BlockBuffer) -> Topic:
        """The topic at position, read through its block into buffer."""
        topic = c_void_p()
        with self._lock:  # _enter, without the call
            handle = self._handle
            if handle is None:
                raise HelpFileError(_native.INVALID_HANDLE, "The help file is closed.")
            self._calls += 1
        try:
            while True:
                status = _topic_block_at(self._pointer, position, buffer.array, buffer.capacity,
                                         buffer.size_pointer, byref(topic))
                if status:
                    _check(status, _c.kolt_help_file_error, handle)
                size = buffer.size.value
                if size <= buffer.capacity.value:
                    break
                # Rare: a topic larger than any before it. Read it again
                # into a buffer that holds it.
                _native.topic_free(topic)
                buffer.__init__(max(size, 2 * buffer.capacity.value))
        finally:
            self._leave()
        return _topic_from_block(topic, buffer.view)

    def __iter__(self) -> Iterator[Topic]:
        """The topics in file order, one at a time."""
        first, end = c_int32(), c_int32()
        with self._live() as handle:
            _check(_c.kolt_help_file_topic_range(handle, byref(first), byref(end)),
                   _c.kolt_help_file_error, handle)
        position = first.value
        end = end.value
        buffer = _BlockBuffer() if _native.HAS_TOPIC_BLOCK and _read_in_one_call and \
            _read_in_blocks else None
        while position < end:
            topic = (self._block_at(position, buffer) if buffer is not None
                     else self._topic_at(position))
            position = topic.end
            yield topic
