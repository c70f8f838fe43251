// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMMON_TEXT_PARAGRAPH_H_
#define KOLT_COMMON_TEXT_PARAGRAPH_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace kolt {

// One paragraph of a topic's text, as the paragraph reader makes it and the
// topic stores it: its lines, each followed by a terminator byte (a blank when
// wrapped, CR when not), with the cross-reference marks cut out.
struct TextParagraph {
  bool IsWrapped = false;
  std::string TextBytes;

  std::uint16_t TextLength() const { return static_cast<std::uint16_t>(TextBytes.size()); }
};

// A paragraph where a topic holds it: the same fields, the text in the
// topic's memory.
struct TextParagraphView {
  bool IsWrapped = false;
  std::string_view TextBytes;

  std::uint16_t TextLength() const { return static_cast<std::uint16_t>(TextBytes.size()); }
};

}  // namespace kolt

#endif  // KOLT_COMMON_TEXT_PARAGRAPH_H_
