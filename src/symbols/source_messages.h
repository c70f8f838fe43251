// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SYMBOLS_SOURCE_MESSAGES_H_
#define KOLT_SYMBOLS_SOURCE_MESSAGES_H_

#include <string>
#include <string_view>

#include "platform/console.h"
#include "tool/diagnostics.h"

namespace kolt {

// Takes the message lines that kolt's reading of a source writes, with the
// source as their location, and reports each as a diagnostic of the tool:
// "Error: a.txt(2): text" becomes "tool: a.txt: line 2: text", a warning
// "tool: a.txt: line 2: warning: text", and a message without a line
// number "tool: a.txt: text".
class SourceMessageConsole final : public Console {
 public:
  SourceMessageConsole(std::string location, Diagnostics& diagnostics)
      : location_(std::move(location)), diagnostics_(diagnostics) {}

  void Write(std::string_view bytes) override;

 private:
  std::string location_;
  Diagnostics& diagnostics_;
};

}  // namespace kolt

#endif  // KOLT_SYMBOLS_SOURCE_MESSAGES_H_
