// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_REPORT_MESSAGES_H_
#define KOLT_REPORT_MESSAGES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/short_string.h"
#include "platform/console.h"
#include "report/console_messages.h"
#include "report/message_record.h"

namespace kolt {

// Thrown to end the run. The program's run function (RunCompiler for kolt)
// catches it and returns the exit code; on the way there it is caught only
// to clean up and thrown on. Deliberately not a std::exception, so that no
// handler for ordinary errors can swallow the end of the run.
struct FatalExit {
  int ExitCode;
};

// Work that must be done before anything else of the run can be seen: the
// help file's write-outs that are still held in memory. A message is printed
// only after it; if it fails, it reports its own failure instead, and the
// message that was to be printed is not.
class PendingWrites {
 public:
  virtual void CarryOut() = 0;

 protected:
  ~PendingWrites() = default;
};

// Every message of the program goes through here, as a record to one
// handler: kolt's console line, or a tool's own use of it. A record names
// the help file being written (once it exists) and the number of source
// lines read so far; errors end the program, warnings return.
class Messages {
 public:
  // kolt's messages: each record a line on the console.
  explicit Messages(Console& console) : console_(console), handler_(*console_) {}
  explicit Messages(MessageHandler& handler) : handler_(handler) {}
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;

  // The source line count that messages show (the line reader's); none: 0.
  void SetLineCountSource(const std::int16_t* sourceLineCount) { lineCount_ = sourceLineCount; }
  // The location shown in every message: the help file's name once its
  // stream exists, empty before.
  void SetLocation(std::string_view outputName) { location_ = outputName; }
  void ClearLocation() { location_.clear(); }
  // Carried out before every message; none: nothing to do.
  void SetPendingWrites(PendingWrites* pending) { pending_ = pending; }

  // The source line count as a message would show it now.
  std::int16_t SourceLineCount() const { return lineCount_ != nullptr ? *lineCount_ : 0; }

  // Delivers the error and ends the program with exit code 1.
  [[noreturn]] void ReportError(MessageKind kind, std::string_view argument = {});
  // The same with the line count of an earlier moment: for a failure that
  // comes to light later than it happened.
  [[noreturn]] void ReportErrorAt(std::int16_t sourceLineCount, MessageKind kind,
                                  std::string_view argument = {});
  // Delivers the warning and returns.
  void ReportWarning(MessageKind kind, std::string_view argument = {});
  // Memory ran out: the record alone, without carrying out pending writes
  // (the caller settles them first). Returns; the exit code becomes 1.
  void ReportOutOfMemory();

  // The exit code the program is ending with: non-zero once an error has
  // been reported.
  int ExitCode() const { return exitCode_; }

 private:
  void Deliver(MessageSeverity severity, std::int16_t sourceLineCount, MessageKind kind,
               std::string_view argument);

  std::optional<ConsoleMessageHandler> console_;
  MessageHandler& handler_;
  const std::int16_t* lineCount_ = nullptr;
  std::string location_;
  PendingWrites* pending_ = nullptr;
  int exitCode_ = 0;
};

}  // namespace kolt

#endif  // KOLT_REPORT_MESSAGES_H_
