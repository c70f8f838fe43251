# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Fixtures of the kolt_help tests: help files that kolt compiled.

The CTest that runs these sets KOLT_HELP_LIBRARY (the built shared
library), PYTHONPATH (the package in the source tree), KOLT_BINARY and
KOLT_TEST_DATA."""

import os
import pathlib
import subprocess

import pytest

DATA = pathlib.Path(os.environ["KOLT_TEST_DATA"])


@pytest.fixture
def showcase() -> pathlib.Path:
    return DATA / "tools" / "showcase.hlp"


@pytest.fixture
def good() -> pathlib.Path:
    return DATA / "tools" / "good.hlp"


@pytest.fixture
def compile_help(tmp_path):
    """Compiles a help source with the built kolt; gives the help file."""

    def compile_source(source: bytes) -> pathlib.Path:
        (tmp_path / "source.txt").write_bytes(source)
        result = subprocess.run([os.environ["KOLT_BINARY"], "source.txt", "help.hlp"],
                                cwd=tmp_path, capture_output=True)
        assert result.returncode == 0, result.stdout + result.stderr
        return tmp_path / "help.hlp"

    return compile_source
