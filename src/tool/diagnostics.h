// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_DIAGNOSTICS_H_
#define KOLT_TOOL_DIAGNOSTICS_H_

#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/console.h"

namespace kolt {

// A tool's messages to its user, each one line on standard error: "tool:
// file: text" or, where no file is concerned, "tool: text".
class Diagnostics {
 public:
  Diagnostics(std::string_view tool, Console& console) : tool_(tool), console_(console) {}

  void Report(std::string_view file, std::string_view text);
  void Report(std::string_view text);
  // Needs no memory of its own, so that it still works when there is none.
  void ReportOutOfMemory();

  std::string_view Tool() const { return tool_; }
  // How many lines were reported.
  int Count() const { return count_; }

 private:
  void WriteLine(std::string line);

  std::string tool_;
  Console& console_;
  int count_ = 0;
};

}  // namespace kolt

#endif  // KOLT_TOOL_DIAGNOSTICS_H_
