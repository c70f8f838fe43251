// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_REPORT_CONSOLE_MESSAGES_H_
#define KOLT_REPORT_CONSOLE_MESSAGES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "report/message_record.h"

namespace kolt {

// What kolt prints, whole and alone, when memory runs out.
inline constexpr std::string_view kOutOfMemoryLine = "Error: Out of memory.\r\n";

// kolt's own form of a message: one line on the console per record, as
// ComposeMessage writes it ("Error: OUT.HLP(12): TOPIC expected" CR LF).
class ConsoleMessageHandler final : public MessageHandler {
 public:
  explicit ConsoleMessageHandler(Console& console) : console_(console) {}
  void Deliver(const MessageRecord& record) override;

 private:
  Console& console_;
};

// The message line itself: the long form with the line number and CR LF
// when the count is positive, else the short form without a line end.
std::string ComposeMessage(std::string_view prefix, std::string_view location,
                           std::int16_t sourceLineCount, std::string_view text);

// The record as the console shows it.
std::string ConsoleLine(const MessageRecord& record);
// The same without the line end that the long form has.
std::string ConsoleLineWithoutEnd(const MessageRecord& record);
// The text as a console line holds it: its first 255 bytes.
std::string ShownMessageText(MessageKind kind, std::string_view argument);
inline std::string ShownMessageText(const MessageRecord& record) {
  return ShownMessageText(record.Kind, record.Argument);
}

}  // namespace kolt

#endif  // KOLT_REPORT_CONSOLE_MESSAGES_H_
