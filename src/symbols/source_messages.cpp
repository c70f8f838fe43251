// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "symbols/source_messages.h"

#include "report/console_messages.h"

namespace kolt {

void SourceMessageHandler::Deliver(const MessageRecord& record) {
  std::string text;
  // kolt shows a line number only while the count is positive.
  if (record.LineCount > 0) text = "line " + std::to_string(record.LineCount) + ": ";
  if (record.Severity == MessageSeverity::kWarning) text += "warning: ";
  diagnostics_.Report(location_, text + ShownMessageText(record));
}

}  // namespace kolt
