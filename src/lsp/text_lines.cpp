// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/text_lines.h"

#include <algorithm>

namespace kolt::lsp {
namespace {

// Bytes of the UTF-8 sequence that this byte starts; a byte that starts
// none counts as one character of its own.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::size_t UnitsOf(std::size_t sequenceLength, PositionEncoding encoding) {
  if (encoding == PositionEncoding::kUtf8) return sequenceLength;
  return sequenceLength == 4 ? 2 : 1;
}

}  // namespace

TextLines::TextLines(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') starts_.push_back(i + 1);
  }
}

std::size_t TextLines::LineEnd(std::string_view text, std::size_t line) const {
  if (line + 1 >= starts_.size()) return text.size();
  std::size_t end = starts_[line + 1] - 1;
  if (text[end] == '\n' && end > starts_[line] && text[end - 1] == '\r') --end;
  return end;
}

std::size_t TextLines::OffsetOf(std::string_view text, TextPosition position,
                                PositionEncoding encoding) const {
  if (position.Line >= starts_.size()) return text.size();
  std::size_t offset = starts_[position.Line];
  std::size_t end = LineEnd(text, position.Line);
  std::size_t units = 0;
  while (offset < end && units < position.Character) {
    std::size_t length = SequenceLength(static_cast<unsigned char>(text[offset]));
    length = std::min(length, end - offset);
    units += UnitsOf(length, encoding);
    offset += length;
  }
  return offset;
}

TextPosition TextLines::PositionOf(std::string_view text, std::size_t offset,
                                   PositionEncoding encoding) const {
  offset = std::min(offset, text.size());
  std::size_t line =
      static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                               starts_.begin()) -
      1;
  std::size_t at = starts_[line];
  std::size_t lineEnd = LineEnd(text, line);
  std::size_t end = std::min(offset, lineEnd);
  std::size_t units = 0;
  while (at < end) {
    std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
    length = std::min(length, lineEnd - at);
    if (at + length > end) break;
    units += UnitsOf(length, encoding);
    at += length;
  }
  return {static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(units)};
}

}  // namespace kolt::lsp
