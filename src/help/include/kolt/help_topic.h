// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELP_HELP_TOPIC_H_
#define KOLT_HELP_HELP_TOPIC_H_

#include <cstdint>
#include <string>
#include <vector>

namespace kolt::help {

// The target of a cross-reference that names no topic of the file.
inline constexpr std::uint16_t kUnresolvedTarget = 0xFFFF;

// A marked stretch of a topic's text that leads to another topic. Offset
// and Length are as the file stores them: a reader that shows the text
// checks them against it.
struct CrossReference {
  std::int16_t Offset = 0;   // 1-based position of the first shown byte in Topic::Text()
  std::uint8_t Length = 0;   // shown bytes
  std::uint16_t Target = 0;  // context number; kUnresolvedTarget for none
  bool Resolved() const { return Target != kUnresolvedTarget; }
};

struct Paragraph {
  bool Wrapped = false;  // joined lines that a viewer re-flows to its width
  // The bytes as stored: each line ends in a blank when wrapped, in a
  // carriage return (13) when not.
  std::string Text;
};

struct Topic {
  std::int32_t Position = 0;                    // file offset of its record
  std::int32_t End = 0;                         // where the next record begins
  std::vector<std::uint16_t> ContextNumbers;    // ascending; empty if no number leads here
  std::vector<Paragraph> Paragraphs;            // in text order
  std::vector<CrossReference> CrossReferences;  // in the order of the topic's table

  // Every paragraph's text, one after another: what the offsets count in.
  std::string Text() const;
};

}  // namespace kolt::help

#endif  // KOLT_HELP_HELP_TOPIC_H_
