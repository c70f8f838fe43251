// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_FUZZ_MESSAGE_LOG_H_
#define KOLT_FUZZ_MESSAGE_LOG_H_

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "report/console_messages.h"
#include "report/message_record.h"

namespace kolt::fuzzing {

// Keeps every message of the program: its kind and severity, and the line
// the console shows for it, so that a target can tell how many errors a run
// reported and compare what two runs print.
class MessageLog : public MessageHandler {
 public:
  void Deliver(const MessageRecord& record) override {
    kinds_.push_back(record.Kind);
    errors_.push_back(record.Severity == MessageSeverity::kError);
    writes_.push_back(ConsoleLine(record));
  }
  const std::vector<std::string>& Writes() const { return writes_; }
  const std::vector<MessageKind>& Kinds() const { return kinds_; }

  // Checks that the run reported warnings only, and then at most one
  // error, as its last message; returns whether it reported an error.
  bool RequireAtMostOneErrorLast() const {
    std::size_t errors = 0;
    for (bool error : errors_) errors += error ? 1 : 0;
    Require(errors <= 1, "a run prints at most one error");
    bool ended = errors == 1;
    Require(!ended || errors_.back(), "the error is the last message");
    return ended;
  }

 private:
  std::vector<MessageKind> kinds_;
  std::vector<bool> errors_;
  std::vector<std::string> writes_;
};

}  // namespace kolt::fuzzing

#endif  // KOLT_FUZZ_MESSAGE_LOG_H_
