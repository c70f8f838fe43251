// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_REPORT_MESSAGE_RECORD_H_
#define KOLT_REPORT_MESSAGE_RECORD_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace kolt {

enum class MessageSeverity { kError, kWarning };

// One value for each text the compiler can print. MessageText() holds the
// texts; a consumer tells messages apart by this, never by their text.
enum class MessageKind {
  kFileNotFound,                // the source named on the command line: its name
  kHelpFileWouldOverwrite,      // the help file's name
  kCouldNotFind,                // a file opened for reading: its name
  kCouldNotCreate,              // a file created: its name
  kFileAccessError,             // the file the system refused: its name
  kDiskFull,                    // the file written: its name
  kExistingHelpFileUnreadable,  // the reader's whole text about it
  kTopicExpected,
  kExpectedTopicDefinition,
  kExpectedNumeric,
  kTopicTooLarge,
  kUnterminatedReference,
  kRedefinition,  // the name as first written
  kTooManyTopics,
  kUndefinedReference,  // the name as first written
  kInternalError,
  kOutOfMemory,
};

// A message as Messages delivers it. The views hold only for the call that
// delivers the record: a handler that keeps one copies what it needs.
struct MessageRecord {
  MessageSeverity Severity = MessageSeverity::kError;
  MessageKind Kind = MessageKind::kInternalError;
  // The one argument of the kinds marked above; empty for the others.
  std::string_view Argument;
  // The help file's name once its stream exists, else empty.
  std::string_view HelpFile;
  // The number of source lines read at the moment the message is about.
  std::int16_t LineCount = 0;
};

// The text of the record's kind with its argument, in full (a console line
// keeps its first 255 bytes).
std::string MessageText(MessageKind kind, std::string_view argument);
inline std::string MessageText(const MessageRecord& record) {
  return MessageText(record.Kind, record.Argument);
}

// Where Messages delivers each record.
class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  virtual void Deliver(const MessageRecord& record) = 0;
};

}  // namespace kolt

#endif  // KOLT_REPORT_MESSAGE_RECORD_H_
