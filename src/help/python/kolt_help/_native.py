# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""The C interface of libkolt-help (kolt/help.h), declared for ctypes."""

from __future__ import annotations

import ctypes
import os
from ctypes import (POINTER, c_char_p, c_int, c_int32, c_size_t, c_uint8, c_uint16, c_uint32,
                    c_void_p)

SONAME = "libkolt-help.so.1"

# kolt_help_status, by the names of the header less KOLT_HELP_.
STATUSES = {
    "OK": 0,
    "CANNOT_OPEN": 1,
    "CANNOT_READ": 2,
    "NOT_HELP_FILE": 3,
    "DAMAGED": 4,
    "NO_SUCH_TOPIC": 5,
    "INVALID_ARGUMENT": 6,
    "INVALID_HANDLE": 7,
    "OUT_OF_MEMORY": 8,
    "FAILED_OPEN": 9,
}
OK = STATUSES["OK"]
INVALID_ARGUMENT = STATUSES["INVALID_ARGUMENT"]
INVALID_HANDLE = STATUSES["INVALID_HANDLE"]

UNRESOLVED_TARGET = 0xFFFF


class _Sized(ctypes.Structure):
    """A struct that the library fills: its first member, size, is set to
    the struct's size as declared here, so that a later library fills only
    what this package knows."""

    def __init__(self) -> None:
        super().__init__()
        self.size = ctypes.sizeof(self)


class ParagraphStruct(_Sized):
    _fields_ = [("size", c_size_t), ("wrapped", c_int), ("text", c_void_p),
                ("length", c_size_t)]


class CrossReferenceStruct(_Sized):
    _fields_ = [("size", c_size_t), ("offset", c_int32), ("length", c_uint32),
                ("target", c_uint16), ("resolved", c_int)]


class LaidOutReferenceStruct(_Sized):
    _fields_ = [("size", c_size_t), ("index", c_size_t), ("target", c_uint16),
                ("resolved", c_int), ("span_count", c_size_t)]


class SpanStruct(_Sized):
    _fields_ = [("size", c_size_t), ("line", c_size_t), ("first_column", c_size_t),
                ("end_column", c_size_t), ("first_byte", c_size_t), ("end_byte", c_size_t)]


class TopicContents(ctypes.Structure):
    """Made as TopicContents(TOPIC_CONTENTS_SIZE), which sets size without
    a Python-level __init__: one is made for every topic read."""
    _fields_ = [("size", c_size_t), ("position", c_int32), ("end", c_int32),
                ("context_numbers", c_void_p), ("context_number_count", c_size_t),
                ("text", c_void_p), ("text_length", c_size_t),
                ("paragraphs", c_void_p), ("paragraph_count", c_size_t),
                ("paragraph_fields", c_size_t),
                ("cross_references", c_void_p), ("cross_reference_count", c_size_t),
                ("cross_reference_fields", c_size_t)]


TOPIC_CONTENTS_SIZE = ctypes.sizeof(TopicContents)


class TopicBlockHeader(ctypes.Structure):
    """The header at the start of a topic's block (libkolt-help 1.2)."""
    _fields_ = [("header_size", c_uint32), ("position", c_int32), ("end", c_int32),
                ("context_number_count", c_uint32), ("context_numbers", c_uint32),
                ("text_length", c_uint32), ("text", c_uint32),
                ("paragraph_count", c_uint32), ("paragraph_bounds", c_uint32),
                ("paragraph_flags", c_uint32),
                ("cross_reference_count", c_uint32), ("cross_references", c_uint32),
                ("cross_reference_size", c_uint32)]


class BlockCrossReference(ctypes.Structure):
    """A cross-reference's record in a topic's block."""
    _fields_ = [("offset", c_int32), ("length", c_uint32), ("target", c_uint16),
                ("resolved", c_uint8), ("reserved", c_uint8)]


# The structs under the names of the header.
STRUCTS = {
    "kolt_help_paragraph": ParagraphStruct,
    "kolt_help_cross_reference": CrossReferenceStruct,
    "kolt_help_laid_out_reference": LaidOutReferenceStruct,
    "kolt_help_span": SpanStruct,
    "kolt_help_topic_contents": TopicContents,
    "kolt_help_topic_block_header": TopicBlockHeader,
    "kolt_help_block_cross_reference": BlockCrossReference,
}


def _candidates() -> list[str]:
    """Where to look for the library: KOLT_HELP_LIBRARY if set, then where
    the CMake install put it beside this package, then the system's search."""
    found = []
    explicit = os.environ.get("KOLT_HELP_LIBRARY")
    if explicit:
        found.append(explicit)
    try:
        from . import _location  # written by the CMake install
        found.append(os.path.normpath(os.path.join(os.path.dirname(__file__),
                                                   _location.LIBRARY)))
    except ImportError:
        pass
    found.append(SONAME)
    return found


def _load() -> ctypes.CDLL:
    errors = []
    for candidate in _candidates():
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            errors.append(str(error))
    raise ImportError("kolt_help cannot load libkolt-help: " + "; ".join(errors))


def _declare(library: ctypes.CDLL) -> None:
    status = c_int
    handle = c_void_p
    signatures = {
        "kolt_help_version": (c_char_p, []),
        "kolt_help_version_number": (c_uint32, []),
        "kolt_help_status_text": (c_char_p, [c_int]),
        "kolt_help_open": (status, [c_char_p, POINTER(handle)]),
        "kolt_help_open_bytes": (status, [c_char_p, c_size_t, POINTER(handle)]),
        "kolt_help_file_free": (None, [handle]),
        "kolt_help_file_error": (c_char_p, [handle]),
        "kolt_help_file_context_numbers": (status, [handle, POINTER(POINTER(c_uint16)),
                                                    POINTER(c_size_t)]),
        "kolt_help_find_topic": (status, [handle, c_uint16, POINTER(handle)]),
        "kolt_help_file_topic_range": (status, [handle, POINTER(c_int32), POINTER(c_int32)]),
        "kolt_help_topic_at": (status, [handle, c_int32, POINTER(handle)]),
        "kolt_help_topic_free": (None, [handle]),
        "kolt_help_topic_error": (c_char_p, [handle]),
        "kolt_help_topic_position": (status, [handle, POINTER(c_int32), POINTER(c_int32)]),
        "kolt_help_topic_context_numbers": (status, [handle, POINTER(POINTER(c_uint16)),
                                                     POINTER(c_size_t)]),
        "kolt_help_topic_text": (status, [handle, POINTER(c_void_p), POINTER(c_size_t)]),
        "kolt_help_topic_paragraph_count": (status, [handle, POINTER(c_size_t)]),
        "kolt_help_topic_paragraph": (status, [handle, c_size_t, POINTER(ParagraphStruct)]),
        "kolt_help_topic_cross_reference_count": (status, [handle, POINTER(c_size_t)]),
        "kolt_help_topic_cross_reference": (status, [handle, c_size_t,
                                                     POINTER(CrossReferenceStruct)]),
        "kolt_help_topic_layout": (status, [handle, c_size_t, POINTER(handle)]),
        "kolt_help_layout_free": (None, [handle]),
        "kolt_help_layout_error": (c_char_p, [handle]),
        "kolt_help_layout_line_count": (status, [handle, POINTER(c_size_t)]),
        "kolt_help_layout_line": (status, [handle, c_size_t, POINTER(c_void_p),
                                           POINTER(c_size_t)]),
        "kolt_help_layout_reference_count": (status, [handle, POINTER(c_size_t)]),
        "kolt_help_layout_reference": (status, [handle, c_size_t,
                                                POINTER(LaidOutReferenceStruct)]),
        "kolt_help_layout_span": (status, [handle, c_size_t, c_size_t, POINTER(SpanStruct)]),
    }
    # Functions of later versions, which an older library lacks.
    added = {
        "kolt_help_topic_read_contents": (status, [handle, POINTER(TopicContents)]),
        "kolt_help_topic_block_at": (status, [handle, c_int32, c_void_p, c_size_t,
                                              POINTER(c_size_t), POINTER(handle)]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    for name, (result, arguments) in added.items():
        function = getattr(library, name, None)
        if function is not None:
            function.restype = result
            function.argtypes = arguments


def _unconverted(library: ctypes.CDLL, name: str, result) -> ctypes._CFuncPtr | None:
    """The function without argtypes, for the calls made for every topic: a
    call converts nothing (the conversions cost more than the call), so it
    takes only ctypes objects (c_void_p handles, byref) and ints that fit a
    C int. None when the library lacks it."""
    if not hasattr(library, name):
        return None
    function = library._FuncPtr((name, library))
    function.restype = result
    return function


library = _load()
_declare(library)
topic_at = _unconverted(library, "kolt_help_topic_at", c_int)
topic_read_contents = _unconverted(library, "kolt_help_topic_read_contents", c_int)
topic_free = _unconverted(library, "kolt_help_topic_free", None)
topic_block_at = _unconverted(library, "kolt_help_topic_block_at", c_int)
# Whether the library reads a whole topic in one call (libkolt-help 1.1).
HAS_TOPIC_CONTENTS = hasattr(library, "kolt_help_topic_read_contents")
# Whether it hands out a topic as one block of bytes (libkolt-help 1.2).
HAS_TOPIC_BLOCK = hasattr(library, "kolt_help_topic_block_at")
