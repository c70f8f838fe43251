// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_TEXT_LINES_H_
#define KOLT_LSP_TEXT_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kolt::lsp {

// How the client counts the characters of a line.
enum class PositionEncoding {
  kUtf8,   // bytes
  kUtf16,  // UTF-16 code units: a character beyond U+FFFF counts two
};

// A place in a document as the client names it: both 0-based.
struct TextPosition {
  std::uint32_t Line = 0;
  std::uint32_t Character = 0;

  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// The lines of a document's text as the client sees them: ended by LF,
// CR LF or a CR alone. Converts between byte offsets and client positions.
class TextLines {
 public:
  TextLines() = default;
  explicit TextLines(std::string_view text);

  std::size_t LineCount() const { return starts_.size(); }
  std::size_t LineStart(std::size_t line) const { return starts_[line]; }
  // Where the line's text ends: before its line end.
  std::size_t LineEnd(std::string_view text, std::size_t line) const;

  // The byte offset of a position. A character beyond the line's end means
  // the end of the line; a line beyond the last means the end of the text.
  std::size_t OffsetOf(std::string_view text, TextPosition position,
                       PositionEncoding encoding) const;
  // The position of a byte offset; an offset inside a line end is the end of
  // its line, one inside a UTF-8 sequence counts from the sequence's start.
  TextPosition PositionOf(std::string_view text, std::size_t offset,
                          PositionEncoding encoding) const;

 private:
  std::vector<std::size_t> starts_{0};
};

}  // namespace kolt::lsp

#endif  // KOLT_LSP_TEXT_LINES_H_
