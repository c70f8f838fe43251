// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "report/message_record.h"

namespace kolt {
namespace {

// Builds the full text of a message from its kind and its one argument. MessageText chooses by
// kind: some texts set the argument between fixed pieces through Joined, which reserves the whole
// length first, and the others are fixed and ignore it. For kUndefinedReference, the argument
// INTRO gives: Topic referenced but not defined: "INTRO".
std::string Joined(std::string_view head, std::string_view argument, std::string_view tail = {}) {
  std::string text;
  text.reserve(head.size() + argument.size() + tail.size());
  text.append(head).append(argument).append(tail);
  return text;
}

}  // namespace

std::string MessageText(MessageKind kind, std::string_view argument) {
  // There is no default case, so a compiler that checks switches over enums can point out a new
  // kind that has no text here.
  switch (kind) {
    case MessageKind::kFileNotFound:
      return Joined("File not found: \"", argument, "\"");
    case MessageKind::kHelpFileWouldOverwrite:
      return Joined("Help file would overwrite the source: ", argument);
    case MessageKind::kCouldNotFind:
      return Joined("Could not find ", argument);
    case MessageKind::kCouldNotCreate:
      return Joined("Could not create ", argument);
    case MessageKind::kFileAccessError:
      return Joined("Error encountered in file ", argument);
    case MessageKind::kDiskFull:
      return Joined("Disk full encountered writting file ", argument);
    case MessageKind::kExistingHelpFileUnreadable:
      // The argument is already the whole message, so nothing is put around it.
      return std::string(argument);
    case MessageKind::kTopicExpected:
      return "TOPIC expected";
    case MessageKind::kExpectedTopicDefinition:
      return "Expected topic definition";
    case MessageKind::kExpectedNumeric:
      return "Expected numeric";
    case MessageKind::kTopicTooLarge:
      return "Topic too large.";
    case MessageKind::kUnterminatedReference:
      return "Unterminated topic reference: closing '}' is missing.";
    case MessageKind::kRedefinition:
      return Joined("Redefinition of ", argument);
    case MessageKind::kTooManyTopics:
      return "Too many topics.";
    case MessageKind::kUndefinedReference:
      return Joined("Topic referenced but not defined: \"", argument, "\"");
    case MessageKind::kInternalError:
      return "Internal error.";
    case MessageKind::kOutOfMemory:
      return "Out of memory.";
  }
  // Reached only by a value that is none of the enumerators; running off the end of the function
  // would be undefined behaviour.
  return "Internal error.";
}

}  // namespace kolt
