// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SYMBOLS_SOURCE_MESSAGES_H_
#define KOLT_SYMBOLS_SOURCE_MESSAGES_H_

#include <string>

#include "report/message_record.h"
#include "tool/diagnostics.h"

namespace kolt {

// Reports each message of kolt's reading of a source as a diagnostic of the
// tool, with the source as its location: an error at line 2 becomes
// "tool: a.txt: line 2: text", a warning "tool: a.txt: line 2: warning:
// text", and a message without a line number "tool: a.txt: text".
class SourceMessageHandler final : public MessageHandler {
 public:
  SourceMessageHandler(std::string location, Diagnostics& diagnostics)
      : location_(std::move(location)), diagnostics_(diagnostics) {}

  void Deliver(const MessageRecord& record) override;

 private:
  std::string location_;
  Diagnostics& diagnostics_;
};

}  // namespace kolt

#endif  // KOLT_SYMBOLS_SOURCE_MESSAGES_H_
