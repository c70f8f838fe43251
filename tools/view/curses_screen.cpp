// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "curses_screen.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kolt {
namespace {

// ncurses writes the characters in the locale's encoding; text that is
// not ASCII needs a UTF-8 one even where the environment names none.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  // nl_langinfo describes the current locale, so the environment's one has to be set first. Only
  // LC_CTYPE is replaced; the other categories keep the user's choice.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Short, so that Esc answers at once; the keys that send escape sequences
// arrive faster than this.
constexpr int kEscapeDelayMs = 25;

// Pairs count from 1 because curses keeps pair 0 for the terminal's default colours, which LookOf
// uses where no pair applies.
constexpr short kCrossRefPair = 1;
constexpr short kMatchPair = 2;
constexpr short kStatusPair = 3;

struct CellLook {
  attr_t Attributes = A_NORMAL;
  short Pair = 0;
};

// Without colours, underline and reverse take over, so that each style still differs from plain
// text.
CellLook LookOf(CellStyle style, bool colours) {
  switch (style) {
    case CellStyle::kText:
      return {};
    case CellStyle::kCrossRef:
      return colours ? CellLook{A_BOLD, kCrossRefPair} : CellLook{A_BOLD | A_UNDERLINE, 0};
    case CellStyle::kSelected:
      return {A_REVERSE | A_BOLD, 0};
    case CellStyle::kMatch:
      return colours ? CellLook{A_NORMAL, kMatchPair} : CellLook{A_UNDERLINE, 0};
    case CellStyle::kStatus:
      return colours ? CellLook{A_NORMAL, kStatusPair} : CellLook{A_REVERSE, 0};
  }
  return {};
}

// Empty for a key the viewer has no use for; NextEvent then reads on.
std::optional<ViewerKey> FunctionKey(wint_t key) {
  switch (key) {
    case KEY_BTAB:
      return ViewerKey::kBackTab;
    case KEY_ENTER:
      return ViewerKey::kEnter;
    case KEY_BACKSPACE:
      return ViewerKey::kBackspace;
    case KEY_LEFT:
      return ViewerKey::kLeft;
    case KEY_RIGHT:
      return ViewerKey::kRight;
    case KEY_UP:
      return ViewerKey::kUp;
    case KEY_DOWN:
      return ViewerKey::kDown;
    case KEY_PPAGE:
      return ViewerKey::kPageUp;
    case KEY_NPAGE:
      return ViewerKey::kPageDown;
    case KEY_HOME:
      return ViewerKey::kHome;
    case KEY_END:
      return ViewerKey::kEnd;
    default:
      return std::nullopt;
  }
}

ScreenEvent CharacterKey(wint_t key) {
  switch (key) {
    case L'\t':
      return {false, ViewerKey::kTab, 0, std::nullopt};
    case L'\r':
    case L'\n':
      return {false, ViewerKey::kEnter, 0, std::nullopt};
    // Terminals differ in the byte that Backspace sends; those that keypad does not turn into
    // KEY_BACKSPACE arrive here as 8 or 127.
    case 8:
    case 127:
      return {false, ViewerKey::kBackspace, 0, std::nullopt};
    case 27:
      return {false, ViewerKey::kEscape, 0, std::nullopt};
    default:
      return {false, ViewerKey::kCharacter, static_cast<char32_t>(key), std::nullopt};
  }
}

}  // namespace

Result<std::unique_ptr<ViewerScreen>> CursesScreen::Start() {
  UseUtf8Locale();
  // newterm returns null on failure, where initscr would end the program, so the caller gets a
  // Status instead. The locale must be set before it.
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) {
    const char* term = std::getenv("TERM");
    return Status{StatusCode::kUnsupported,
                  std::string("cannot use the terminal (TERM is \"") + (term ? term : "") + "\").",
                  0};
  }
  // Owned from here on, so that the destructor restores the terminal however Start is left.
  std::unique_ptr<CursesScreen> screen(new CursesScreen(terminal));
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  // Clicks only: a terminal that reports no mouse simply sends none.
  mousemask(BUTTON1_CLICKED | BUTTON1_PRESSED, nullptr);
  // With no wait to tell a click from a press, a press is reported at once, which is why the mask
  // takes both.
  mouseinterval(0);
  screen->ChooseStyles();
  return std::unique_ptr<ViewerScreen>(std::move(screen));
}

CursesScreen::~CursesScreen() {
  // endwin must come first: it restores the terminal through the screen that delscreen frees.
  endwin();
  delscreen(terminal_);
}

void CursesScreen::ChooseStyles() {
  hasColours_ = has_colors();
  if (!hasColours_) return;
  start_color();
  // Makes -1 a valid colour, so that cross-references keep the terminal's own background.
  use_default_colors();
  init_pair(kCrossRefPair, COLOR_CYAN, -1);
  init_pair(kMatchPair, COLOR_BLACK, COLOR_YELLOW);
  init_pair(kStatusPair, COLOR_BLACK, COLOR_CYAN);
}

int CursesScreen::Width() const {
  return COLS;
}
int CursesScreen::Height() const {
  return LINES;
}

void CursesScreen::Paint(const Frame& frame) {
  erase();
  // The frame may not match the terminal after a resize: one 100 columns wide on an 80-column
  // terminal is painted up to column 79.
  int rows = std::min(frame.Height(), LINES);
  int columns = std::min(frame.Width(), COLS);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const FrameCell& cell = frame.At(row, column);
      // Left as it is: writing here could destroy a wide character that starts in the column
      // before.
      if (cell.Glyph == 0) continue;
      CellLook look = LookOf(cell.Style, hasColours_);
      wchar_t text[2] = {static_cast<wchar_t>(cell.Glyph), L'\0'};
      cchar_t shown;
      setcchar(&shown, text, look.Attributes, look.Pair, nullptr);
      mvadd_wch(row, column, &shown);
    }
  }
  if (frame.CursorColumn) {
    curs_set(1);
    move(frame.Height() - 1, *frame.CursorColumn);
  } else {
    curs_set(0);
  }
  refresh();
}

std::optional<ScreenEvent> CursesScreen::NextEvent() {
  while (true) {
    // ncurses reads its input a byte at a time, so a byte it has not taken
    // is still waiting on the descriptor; a signal (a new window size)
    // goes on to get_wch, which reports it.
    if (wakeEvery_ >= 0) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      // Zero means only that the time ran out. Each pass through the loop starts the full wait
      // again.
      if (poll(&input, 1, wakeEvery_) == 0) {
        ScreenEvent woken;
        woken.Woken = true;
        return woken;
      }
    }
    wint_t key = 0;
    // Cleared because get_wch can fail without setting errno; a stale EINTR would then make this
    // loop retry for ever.
    errno = 0;
    int kind = get_wch(&key);
    if (kind == ERR) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    // The return value alone tells keys from characters, as their numbers overlap: KEY_DOWN is
    // 258, which is also the letter U+0102.
    if (kind != KEY_CODE_YES) return CharacterKey(key);
    if (key == KEY_RESIZE) return ScreenEvent{true, ViewerKey::kCharacter, 0, std::nullopt};
    if (key == KEY_MOUSE) {
      MEVENT mouse{};
      // getmouse also takes the event off the queue. The click is passed on as row, then column.
      if (getmouse(&mouse) == OK && (mouse.bstate & (BUTTON1_CLICKED | BUTTON1_PRESSED)) != 0) {
        return ScreenEvent{false, ViewerKey::kCharacter, 0, std::make_pair(mouse.y, mouse.x)};
      }
      continue;
    }
    if (std::optional<ViewerKey> function = FunctionKey(key)) {
      return ScreenEvent{false, *function, 0, std::nullopt};
    }
  }
}

}  // namespace kolt
