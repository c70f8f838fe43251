#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
"""Helpdesk: a small terminal application in curses whose F1 key opens the
help of the screen it is on, read from a kolt help file with kolt_help.

    helpdesk.py HELPDESK.HLP

The screens are the ticket list and one ticket. In the help window, Tab
and Shift+Tab select a cross-reference, Enter follows it, Backspace goes
back, the arrow keys scroll, and Esc leaves the help."""

import curses
import sys
from typing import List, Optional, Tuple

from kolt_help import HelpFile, HelpFileError, Layout

TICKETS_TOPIC = 10
TICKET_TOPIC = 20

TICKETS = [
    ("Printer on floor 2 is jammed", "Mira", "The printer by the kitchen jams on every page."),
    ("Cannot reach the wiki", "Jonas", "The wiki times out since this morning."),
    ("New laptop for Ada", "Ada", "My laptop's battery lasts ten minutes."),
]

ESCAPE = 27
TAB = 9
ENTERS = (10, 13, curses.KEY_ENTER)
BACKSPACES = (8, 127, curses.KEY_BACKSPACE)


class HelpWindow:
    """Shows topics of the help file full screen, following cross-references."""

    def __init__(self, screen, help_file: HelpFile) -> None:
        self.screen = screen
        self.help_file = help_file
        self.history: List[Tuple[int, int]] = []  # (context number, selected) to go back to

    def show(self, context: int) -> None:
        selected = 0
        while True:
            height, width = self.screen.getmaxyx()
            try:
                layout = self.help_file.topic(context).layout(max(width, 1))
            except HelpFileError as error:
                self.message(str(error))
                return
            self.draw(layout, selected, context, height, width)
            key = self.screen.getch()
            count = len(layout.cross_references)
            if key == ESCAPE:
                return
            if key == TAB and count:
                selected = (selected + 1) % count
            elif key == curses.KEY_BTAB and count:
                selected = (selected - 1) % count
            elif key in ENTERS and count and layout.cross_references[selected].resolved:
                self.history.append((context, selected))
                context, selected = layout.cross_references[selected].target, 0
            elif key in BACKSPACES and self.history:
                context, selected = self.history.pop()

    def draw(self, layout: Layout, selected: int, context: int, height: int, width: int) -> None:
        self.screen.erase()
        rows = height - 1
        for row, line in enumerate(layout.lines[:rows]):
            self.put(row, 0, line, curses.A_NORMAL, width)
        for index, reference in enumerate(layout.cross_references):
            attribute = curses.A_REVERSE if index == selected else curses.A_UNDERLINE
            for span in reference.spans:
                if span.line < rows:
                    text = layout.lines[span.line][span.first:span.end]
                    self.put(span.line, span.first_column, text, attribute, width)
        status = " Help %d  Tab link  Enter follow  Bksp back  Esc close" % context
        self.put(height - 1, 0, status.ljust(width), curses.A_REVERSE, width)
        self.screen.refresh()

    def message(self, text: str) -> None:
        height, width = self.screen.getmaxyx()
        self.screen.erase()
        self.put(0, 0, "Help is not available: " + text, curses.A_NORMAL, width)
        self.put(height - 1, 0, " Press any key".ljust(width), curses.A_REVERSE, width)
        self.screen.getch()

    def put(self, row: int, column: int, text: str, attribute: int, width: int) -> None:
        try:
            self.screen.addstr(row, column, text[:max(width - column, 0)], attribute)
        except curses.error:
            pass  # the bottom right corner cannot take a character


class Helpdesk:
    def __init__(self, screen, help_file: Optional[HelpFile]) -> None:
        self.screen = screen
        self.help = HelpWindow(screen, help_file) if help_file else None
        self.selected = 0
        self.open_ticket: Optional[int] = None

    def run(self) -> None:
        curses.curs_set(0)
        self.screen.keypad(True)
        while True:
            self.draw()
            key = self.screen.getch()
            if key == curses.KEY_F1:
                if self.help:
                    self.help.show(TICKET_TOPIC if self.open_ticket is not None
                                   else TICKETS_TOPIC)
            elif self.open_ticket is not None:
                if key == ESCAPE:
                    self.open_ticket = None
            elif key == ord("q"):
                return
            elif key == curses.KEY_UP:
                self.selected = max(self.selected - 1, 0)
            elif key == curses.KEY_DOWN:
                self.selected = min(self.selected + 1, len(TICKETS) - 1)
            elif key in ENTERS:
                self.open_ticket = self.selected

    def draw(self) -> None:
        height, width = self.screen.getmaxyx()
        self.screen.erase()
        if self.open_ticket is None:
            self.screen.addstr(0, 0, "Tickets"[:width], curses.A_BOLD)
            for row, (title, who, _) in enumerate(TICKETS):
                attribute = curses.A_REVERSE if row == self.selected else curses.A_NORMAL
                self.screen.addstr(2 + row, 2, ("%-40s %s" % (title, who))[:width - 2], attribute)
            status = " F1 help  Enter open  q quit"
        else:
            title, who, text = TICKETS[self.open_ticket]
            self.screen.addstr(0, 0, ("Ticket: " + title)[:width], curses.A_BOLD)
            self.screen.addstr(2, 2, ("From " + who)[:width - 2])
            self.screen.addstr(4, 2, text[:width - 2])
            status = " F1 help  Esc back"
        try:
            self.screen.addstr(height - 1, 0, status.ljust(width)[:width], curses.A_REVERSE)
        except curses.error:
            pass
        self.screen.refresh()


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: helpdesk.py HELPDESK.HLP", file=sys.stderr)
        return 2
    try:
        help_file = HelpFile(sys.argv[1])
    except HelpFileError as error:
        print("helpdesk.py: %s" % error, file=sys.stderr)
        return 1
    curses.set_escdelay(25)
    curses.wrapper(lambda screen: Helpdesk(screen, help_file).run())
    return 0


if __name__ == "__main__":
    sys.exit(main())
