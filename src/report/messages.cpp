// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "report/messages.h"

#include <utility>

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

void Messages::PrintMessage(std::string_view prefix, std::string_view text) {
  PrintMessageAt(SourceLineCount(), prefix, text);
}

void Messages::PrintMessageAt(std::int16_t sourceLineCount, std::string_view prefix,
                              std::string_view text) {
  if (pending_ != nullptr) {
    // A failure found while carrying out reports itself through here; it
    // must not carry out again.
    PendingWrites* pending = std::exchange(pending_, nullptr);
    struct Restore {
      Messages& messages;
      PendingWrites* pending;
      ~Restore() { messages.pending_ = pending; }
    } restore{*this, pending};
    pending->CarryOut();
  }
  console_.Write(ComposeMessage(prefix, location_, sourceLineCount, text));
}

void Messages::ReportError(std::string_view text) {
  ReportErrorAt(SourceLineCount(), text);
}

void Messages::ReportErrorAt(std::int16_t sourceLineCount, std::string_view text) {
  PrintMessageAt(sourceLineCount, "Error", text);
  exitCode_ = 1;
  throw FatalExit{1};
}

void Messages::ReportWarning(std::string_view text) {
  PrintMessage("Warning", text);
}

}  // namespace kolt
