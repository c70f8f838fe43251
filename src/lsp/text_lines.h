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
// CR LF or a CR alone. Converts between byte offsets and client positions
// in time that does not grow with the length of the line.
class TextLines {
 public:
  TextLines() = default;
  explicit TextLines(std::string_view text);

  std::size_t LineCount() const { return starts_.size(); }
  std::size_t LineStart(std::size_t line) const { return starts_[line]; }
  // Where the line's text ends: before its line end.
  std::size_t LineEnd(std::string_view text, std::size_t line) const;

  // Follows the edit of `before` that replaces bytes [begin, end) with
  // `inserted`, finding again only the lines it touches, where none of them
  // is or becomes longer than a stride: true when done. False, changing
  // nothing, for an edit of a long line, after which the lines must be
  // found again.
  bool FollowEdit(std::string_view before, std::size_t begin, std::size_t end,
                  std::string_view inserted);

  // The byte offset of a position. A character beyond the line's end means
  // the end of the line; a line beyond the last means the end of the text.
  std::size_t OffsetOf(std::string_view text, TextPosition position,
                       PositionEncoding encoding) const;
  // The position of a byte offset; an offset inside a line end is the end of
  // its line, one inside a UTF-8 sequence counts from the sequence's start.
  TextPosition PositionOf(std::string_view text, std::size_t offset,
                          PositionEncoding encoding) const;

 private:
  // A place on a long line with the UTF-16 units before it on that line:
  // a position far along a line is counted from the mark before it, so
  // that a query costs at most a stride, however long the line.
  struct Utf16Mark {
    std::size_t Offset;
    std::size_t Utf16Units;
  };
  static constexpr std::size_t kMarkStride = 256;

  // The last mark of the line that is not past the place, or the line's
  // start; `isPast` holds from some mark on.
  template <typename IsPast>
  Utf16Mark MarkBefore(std::size_t lineStart, std::size_t lineEnd, IsPast isPast) const;

  std::vector<std::size_t> starts_{0};
  std::vector<Utf16Mark> marks_;  // in the order of their offsets
};

}  // namespace kolt::lsp

#endif  // KOLT_LSP_TEXT_LINES_H_
