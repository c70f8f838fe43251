// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOLS_VIEW_CURSES_SCREEN_H_
#define KOLT_TOOLS_VIEW_CURSES_SCREEN_H_

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "viewer/viewer_screen.h"

struct screen;  // ncurses' SCREEN

namespace kolt {

// The terminal, taken over by ncurses from Start until destruction, which
// gives it back as it was.
class CursesScreen final : public ViewerScreen {
 public:
  // Null when the terminal cannot be used; error then says why. Text that
  // is not ASCII needs a UTF-8 locale, which it chooses where the
  // environment names none.
  static Result<std::unique_ptr<ViewerScreen>> Start();
  ~CursesScreen() override;
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  int Width() const override;
  int Height() const override;
  void Paint(const Frame& frame) override;
  std::optional<ScreenEvent> NextEvent() override;
  void WakeEvery(int milliseconds) override { wakeEvery_ = milliseconds; }

 private:
  explicit CursesScreen(::screen* terminal) : terminal_(terminal) {}
  void ChooseStyles();

  ::screen* terminal_;
  bool hasColours_ = false;
  int wakeEvery_ = -1;  // milliseconds; -1: wait for a key
};

}  // namespace kolt

#endif  // KOLT_TOOLS_VIEW_CURSES_SCREEN_H_
