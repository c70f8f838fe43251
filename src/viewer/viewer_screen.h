// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_VIEWER_SCREEN_H_
#define KOLT_VIEWER_VIEWER_SCREEN_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "viewer/help_session.h"
#include "viewer/viewer_frame.h"

namespace kolt {

struct ScreenEvent {
  bool Resized = false;  // the window changed its size; no key
  ViewerKey Key = ViewerKey::kCharacter;
  char32_t Character = 0;
  // A click of the first mouse button on this cell; no key.
  std::optional<std::pair<int, int>> Click;  // row, column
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
};

// Takes the terminal over; null when it cannot be used, with the reason in
// `error`.
using ScreenStarter = std::function<std::unique_ptr<ViewerScreen>(std::string& error)>;

}  // namespace kolt

#endif  // KOLT_VIEWER_VIEWER_SCREEN_H_
