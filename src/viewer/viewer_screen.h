// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_VIEWER_SCREEN_H_
#define KOLT_VIEWER_VIEWER_SCREEN_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/status.h"
#include "viewer/help_session.h"
#include "viewer/viewer_frame.h"

namespace kolt {

struct ScreenEvent {
  bool Resized = false;  // the window changed its size; no key
  ViewerKey Key = ViewerKey::kCharacter;
  char32_t Character = 0;
  // A click of the first mouse button on this cell; no key.
  std::optional<std::pair<int, int>> Click;  // row, column
  // The time asked for with WakeEvery passed without a key; no key.
  bool Woken = false;
};

// The terminal the viewer shows its frames on, taken over while it lives.
class ViewerScreen {
 public:
  virtual ~ViewerScreen() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Paint(const Frame& frame) = 0;
  // Waits for the next key or resize; none once the input has ended.
  virtual std::optional<ScreenEvent> NextEvent() = 0;
  // From now on NextEvent waits at most this long, then gives a Woken
  // event. A screen that cannot leaves it at waiting for a key.
  virtual void WakeEvery(int /*milliseconds*/) {}
};

// Acts on a key, a click or a new size of the screen.
void ApplyScreenEvent(HelpSession& session, const ScreenEvent& event, const ViewerScreen& screen);

// Why the screen cannot be taken over, if so: escape sequences must never
// end up in a file or a pipe, so both standard input and standard output
// must be a terminal.
std::optional<std::string_view> MissingTerminal();

// Takes the terminal over; when it cannot be used, kUnsupported with the
// reason for the user.
using ScreenStarter = std::function<Result<std::unique_ptr<ViewerScreen>>()>;

}  // namespace kolt

#endif  // KOLT_VIEWER_VIEWER_SCREEN_H_
