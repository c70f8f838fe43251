// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "report/messages.h"

#include <utility>

namespace kolt {

// Hands messages to the one handler and ends the run on an error. ReportError and ReportWarning go
// through Deliver, which carries out the pending writes before the handler sees the record.
// ReportErrorAt then sets the exit code and throws FatalExit, while a warning returns.
// ReportOutOfMemory calls the handler directly and also returns.
void Messages::Deliver(MessageSeverity severity, std::int16_t sourceLineCount, MessageKind kind,
                       std::string_view argument) {
  if (pending_ != nullptr) {
    // A failure found while carrying out reports itself through here; it
    // must not carry out again.
    PendingWrites* pending = std::exchange(pending_, nullptr);
    // The destructor puts the pointer back whether CarryOut returns or throws, so later messages
    // still have their writes carried out first.
    struct Restore {
      Messages& Owner;
      PendingWrites* Pending;
      ~Restore() { Owner.pending_ = Pending; }
    } restore{*this, pending};
    pending->CarryOut();
  }
  handler_.Deliver(MessageRecord{.Severity = severity,
                                 .Kind = kind,
                                 .Argument = argument,
                                 .HelpFile = location_,
                                 .LineCount = sourceLineCount});
}

void Messages::ReportError(MessageKind kind, std::string_view argument) {
  ReportErrorAt(SourceLineCount(), kind, argument);
}

void Messages::ReportErrorAt(std::int16_t sourceLineCount, MessageKind kind,
                             std::string_view argument) {
  Deliver(MessageSeverity::kError, sourceLineCount, kind, argument);
  // Set after delivery: if CarryOut reports an error of its own, that nested call has already set
  // the code and thrown.
  exitCode_ = 1;
  throw FatalExit{1};
}

void Messages::ReportWarning(MessageKind kind, std::string_view argument) {
  Deliver(MessageSeverity::kWarning, SourceLineCount(), kind, argument);
}

void Messages::ReportOutOfMemory() {
  exitCode_ = 1;
  handler_.Deliver(MessageRecord{.Severity = MessageSeverity::kError,
                                 .Kind = MessageKind::kOutOfMemory,
                                 .Argument = {},
                                 .HelpFile = location_,
                                 .LineCount = SourceLineCount()});
}

}  // namespace kolt
