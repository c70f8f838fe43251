# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""A HelpFile closed while other threads read it, and integers that the C
types cannot hold."""

import threading

import pytest

from kolt_help import HelpFile, HelpFileError

INVALID_HANDLE = 7


def test_closing_while_other_threads_read_waits_for_them_and_refuses_the_rest(showcase):
    for _ in range(20):
        help_file = HelpFile(showcase)
        started = threading.Barrier(9)
        outcomes = []

        def read():
            started.wait()
            try:
                while True:
                    assert help_file.topic(20).position == 69
                    assert [t.position for t in help_file] == [12, 69, 268, 413]
                    assert help_file.context_numbers == (3, 20, 21, 65313)
                    assert help_file.topic_at(268).context_numbers == (21,)
            except HelpFileError as error:
                outcomes.append((error.status, str(error)))
            except BaseException as error:  # noqa: B902 - any other is the fault
                outcomes.append(("unexpected", repr(error)))

        readers = [threading.Thread(target=read) for _ in range(8)]
        for reader in readers:
            reader.start()
        started.wait()
        help_file.close()
        for reader in readers:
            reader.join()
        assert outcomes == [(INVALID_HANDLE, "The help file is closed.")] * 8


@pytest.mark.parametrize("call, error", [
    (lambda f: f.topic_at(2 ** 32 + 12), OverflowError),
    (lambda f: f.topic_at(2 ** 31), OverflowError),
    (lambda f: f.topic_at(-2 ** 31 - 1), OverflowError),
    (lambda f: f.topic(20).layout(2 ** 64 + 40), OverflowError),
    (lambda f: f.topic_at("12"), TypeError),
])
def test_an_integer_that_the_c_type_cannot_hold_is_refused_not_wrapped(showcase, call, error):
    with HelpFile(showcase) as help_file:
        with pytest.raises(error):
            call(help_file)


def test_integers_at_the_ends_of_the_c_types_pass_to_the_library(showcase):
    with HelpFile(showcase) as help_file:
        assert help_file.topic_at(12).position == 12
        for position in (2 ** 31 - 1, -2 ** 31):
            with pytest.raises(HelpFileError):
                help_file.topic_at(position)
        with pytest.raises(HelpFileError) as raised:
            help_file.topic(20).layout(2 ** 64 - 1)
        assert str(raised.value) == ("The width must be from 1 to 32767 columns, not "
                                     "18446744073709551615.")
