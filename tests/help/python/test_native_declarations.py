# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""The package's ctypes declarations against kolt/help.h as a C compiler
places them in memory (the program tests/help/c/print_declarations.c prints it)."""

import ctypes
import os
import subprocess

import pytest

import kolt_help
from kolt_help import _native


@pytest.fixture(scope="module")
def header():
    printed = subprocess.run([os.environ["KOLT_HELP_PRINT_DECLARATIONS"]], check=True,
                             capture_output=True, text=True).stdout
    structs, members, statuses, constants = {}, {}, {}, {}
    for line in printed.splitlines():
        kind, *fields = line.split()
        if kind == "struct":
            structs[fields[0]] = int(fields[1])
        elif kind == "member":
            members.setdefault(fields[0], []).append((fields[1], int(fields[2]), int(fields[3])))
        elif kind == "status":
            statuses[fields[0]] = int(fields[1])
        elif kind == "constant":
            constants[fields[0]] = int(fields[1])
    return structs, members, statuses, constants


def test_every_struct_has_the_header_sizes_and_offsets(header):
    structs, members, _, _ = header
    assert sorted(_native.STRUCTS) == sorted(structs)
    for name, declared in _native.STRUCTS.items():
        assert ctypes.sizeof(declared) == structs[name], name
        here = [(field, getattr(declared, field).offset, getattr(declared, field).size)
                for field, _ in declared._fields_]
        assert here == members[name], name


def test_every_status_has_the_header_value(header):
    _, _, statuses, _ = header
    assert _native.STATUSES == statuses


def test_constants_and_version_are_the_header_and_library_ones(header):
    _, _, _, constants = header
    assert _native.UNRESOLVED_TARGET == kolt_help.UNRESOLVED_TARGET == \
        constants["UNRESOLVED_TARGET"]
    assert _native.library.kolt_help_version_number() == constants["VERSION_NUMBER"]
    assert kolt_help.library_version() == "%d.%d.%d" % (
        constants["VERSION_MAJOR"], constants["VERSION_MINOR"], constants["VERSION_PATCH"])


def test_the_block_formats_have_the_header_sizes(header):
    structs, _, _, _ = header
    assert kolt_help._BLOCK_HEADER.size == structs["kolt_help_topic_block_header"]
    assert kolt_help._BLOCK_REFERENCE.size == structs["kolt_help_block_cross_reference"]
