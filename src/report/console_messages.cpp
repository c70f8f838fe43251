// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "report/console_messages.h"

#include "common/short_string.h"

namespace kolt {

namespace {

// The line without the CR LF that ends the long form.
std::string ComposeLine(std::string_view prefix, std::string_view location,
                        std::int16_t sourceLineCount, std::string_view text) {
  // Texts are joined as short strings, so a text keeps its first 255 bytes.
  std::string_view shortText = text.substr(0, ShortString::kCapacity);
  std::string line;
  line.reserve(prefix.size() + location.size() + shortText.size() + 16);
  line.append(prefix).append(": ").append(location);
  if (sourceLineCount > 0) {
    line.append("(").append(std::to_string(sourceLineCount)).append("): ");
  } else {
    line.append(" ");
  }
  return line.append(shortText);
}

std::string_view PrefixOf(const MessageRecord& record) {
  return record.Severity == MessageSeverity::kError ? "Error" : "Warning";
}

}  // namespace

std::string ComposeMessage(std::string_view prefix, std::string_view location,
                           std::int16_t sourceLineCount, std::string_view text) {
  std::string line = ComposeLine(prefix, location, sourceLineCount, text);
  if (sourceLineCount > 0) line.append("\r\n");
  return line;
}

std::string ShownMessageText(MessageKind kind, std::string_view argument) {
  std::string text = MessageText(kind, argument);
  if (text.size() > ShortString::kCapacity) text.resize(ShortString::kCapacity);
  return text;
}

std::string ConsoleLineWithoutEnd(const MessageRecord& record) {
  if (record.Kind == MessageKind::kOutOfMemory) {
    return std::string(kOutOfMemoryLine.substr(0, kOutOfMemoryLine.size() - 2));
  }
  return ComposeLine(PrefixOf(record), record.HelpFile, record.LineCount, MessageText(record));
}

std::string ConsoleLine(const MessageRecord& record) {
  // Memory has run out: a line that needs nothing more of it.
  if (record.Kind == MessageKind::kOutOfMemory) return std::string(kOutOfMemoryLine);
  return ComposeMessage(PrefixOf(record), record.HelpFile, record.LineCount, MessageText(record));
}

void ConsoleMessageHandler::Deliver(const MessageRecord& record) {
  if (record.Kind == MessageKind::kOutOfMemory) {
    console_.Write(kOutOfMemoryLine);
    return;
  }
  console_.Write(ConsoleLine(record));
}

}  // namespace kolt
