// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOLS_VIEW_CURSES_SCREEN_H_
#define KOLT_TOOLS_VIEW_CURSES_SCREEN_H_

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "viewer/help_session.h"
#include "viewer/viewer_frame.h"

struct screen;  // ncurses' SCREEN

namespace kolt {

struct ScreenEvent {
  bool Resized = false;  // the window changed its size; no key
  ViewerKey Key = ViewerKey::kCharacter;
  char32_t Character = 0;
  // A click of the first mouse button on this cell; no key.
  std::optional<std::pair<int, int>> Click;  // row, column
};

// The terminal, taken over by ncurses from Start until destruction, which
// gives it back as it was.
class CursesScreen {
 public:
  // Null when the terminal cannot be used; error then says why.
  static std::unique_ptr<CursesScreen> Start(std::string& error);
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  int Width() const;
  int Height() const;
  void Paint(const Frame& frame);
  // Waits for the next key or resize; none once the input has ended.
  std::optional<ScreenEvent> NextEvent();

 private:
  explicit CursesScreen(::screen* terminal) : terminal_(terminal) {}
  void ChooseStyles();

  ::screen* terminal_;
  bool hasColours_ = false;
};

}  // namespace kolt

#endif  // KOLT_TOOLS_VIEW_CURSES_SCREEN_H_
