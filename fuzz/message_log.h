// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_FUZZ_MESSAGE_LOG_H_
#define KOLT_FUZZ_MESSAGE_LOG_H_

#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/console.h"

namespace kolt::fuzzing {

// Keeps every console write apart: each message of the program is one write,
// so a target can tell how many errors a run printed whatever the texts hold.
class MessageLog : public Console {
 public:
  void Write(std::string_view bytes) override { writes_.emplace_back(bytes); }
  const std::vector<std::string>& Writes() const { return writes_; }

  // Checks that the run printed warnings only, and then at most one error,
  // as its last message; returns whether it printed an error.
  bool RequireAtMostOneErrorLast() const {
    std::size_t errors = 0;
    for (const std::string& line : writes_) {
      bool error = line.starts_with("Error: ");
      Require(error || line.starts_with("Warning: "), "every message is an error or a warning");
      if (error) ++errors;
    }
    Require(errors <= 1, "a run prints at most one error");
    bool ended = errors == 1;
    Require(!ended || writes_.back().starts_with("Error: "), "the error is the last message");
    return ended;
  }

 private:
  std::vector<std::string> writes_;
};

}  // namespace kolt::fuzzing

#endif  // KOLT_FUZZ_MESSAGE_LOG_H_
