// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "report/console_messages.h"

#include "common/short_string.h"

namespace kolt {

std::string ComposeMessage(std::string_view prefix, std::string_view location,
                           std::int16_t sourceLineCount, std::string_view text) {
  // Texts are joined as short strings, so a text keeps its first 255 bytes.
  std::string_view shortText = text.substr(0, ShortString::kCapacity);
  std::string line;
  line.reserve(prefix.size() + location.size() + shortText.size() + 16);
  line.append(prefix).append(": ").append(location);
  if (sourceLineCount > 0) {
    line.append("(").append(std::to_string(sourceLineCount)).append("): ");
    line.append(shortText).append("\r\n");
  } else {
    line.append(" ").append(shortText);
  }
  return line;
}

std::string ConsoleLine(const MessageRecord& record) {
  // Memory has run out: a line that needs nothing more of it.
  if (record.Kind == MessageKind::kOutOfMemory) return std::string(kOutOfMemoryLine);
  std::string_view prefix = record.Severity == MessageSeverity::kError ? "Error" : "Warning";
  return ComposeMessage(prefix, record.HelpFile, record.LineCount, MessageText(record));
}

void ConsoleMessageHandler::Deliver(const MessageRecord& record) {
  if (record.Kind == MessageKind::kOutOfMemory) {
    console_.Write(kOutOfMemoryLine);
    return;
  }
  console_.Write(ConsoleLine(record));
}

}  // namespace kolt
