// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/text_lines.h"

#include <algorithm>
#include <string>

namespace kolt::lsp {
namespace {

// Bytes of the UTF-8 sequence that this byte starts; a byte that starts
// none counts as one character of its own.
std::size_t SequenceLength(unsigned char lead) {
  // Lead bytes from 0xF8 up fail this test and the first half of the next, then count as 1 there.
  // Continuation bytes, 0x80 to 0xBF, fall through to the last return.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::size_t Utf16Units(std::size_t sequenceLength) {
  // Only four-byte sequences encode characters beyond U+FFFF, which UTF-16 writes as a surrogate
  // pair.
  return sequenceLength == 4 ? 2 : 1;
}

// The length of the character at `at` of a line that ends at `end`.
std::size_t CharacterAt(std::string_view text, std::size_t at, std::size_t end) {
  // The cap keeps a sequence cut short by the line end from swallowing the line end or reading
  // past the text. It needs `at` below `end`.
  return std::min(SequenceLength(static_cast<unsigned char>(text[at])), end - at);
}

}  // namespace

TextLines::TextLines(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Stepping onto the LF makes CR LF one line end: "a\r\nb" gives the starts 0 and 3, not an
    // extra line at 2.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') starts_.push_back(i + 1);
  }
  // Only lines longer than a stride get marks.
  for (std::size_t line = 0; line < starts_.size(); ++line) {
    std::size_t at = starts_[line];
    std::size_t end = LineEnd(text, line);
    if (end - at <= kMarkStride) continue;
    std::size_t units = 0;
    std::size_t next = at + kMarkStride;
    while (at < end) {
      // A mark goes on the first character boundary at or past the stride, so it never splits a
      // sequence. With a three-byte character at 255, the mark lands on 258 and the next is due
      // from 514.
      if (at >= next) {
        marks_.push_back({at, units});
        next = at + kMarkStride;
      }
      std::size_t length = CharacterAt(text, at, end);
      units += Utf16Units(length);
      at += length;
    }
  }
}

// Rebuilds the touched lines in `piece`, scans that as the constructor would, and splices the new
// starts between the untouched ones before and the shifted ones after. Every return of false comes
// before the first change to the members.
bool TextLines::FollowEdit(std::string_view before, std::size_t begin, std::size_t end,
                           std::string_view inserted) {
  if (end < begin || end > before.size()) return false;
  auto lineOf = [this](std::size_t offset) {
    // The first start is 0, so upper_bound is at least one past the beginning and the subtraction
    // cannot wrap.
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                    starts_.begin() - 1);
  };
  // The lines the edit touches, and the one before them: a CR at its end
  // and an LF at the start of what is inserted make one line end.
  std::size_t first = lineOf(begin);
  if (first > 0) --first;
  std::size_t last = lineOf(end);
  std::size_t from = starts_[first];
  // When a line follows, `to` lies beyond `end`, so the piece keeps the final byte of the last
  // line's ending and the scan needs no look at what comes after.
  std::size_t to = last + 1 < starts_.size() ? starts_[last + 1] : before.size();
  // Lines longer than a stride have marks: those are found afresh.
  auto firstMark =
      std::lower_bound(marks_.begin(), marks_.end(), from,
                       [](const Utf16Mark& mark, std::size_t at) { return mark.Offset < at; });
  if (firstMark != marks_.end() && firstMark->Offset < to) return false;
  std::string piece;
  piece.reserve(to - from - (end - begin) + inserted.size());
  piece.append(before.substr(from, begin - from))
      .append(inserted)
      .append(before.substr(end, to - end));
  std::vector<std::size_t> found;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] == '\r' && i + 1 < piece.size() && piece[i + 1] == '\n') ++i;
    if (piece[i] != '\n' && piece[i] != '\r') continue;
    if (i + 1 - lineStart > kMarkStride) return false;
    lineStart = i + 1;
    // Bytes before `from` do not move, so this is already an offset in the edited text.
    found.push_back(from + i + 1);
  }
  if (piece.size() - lineStart > kMarkStride) return false;
  // Signed, as a deletion moves offsets back: replacing 5 bytes with 2 gives -3.
  auto moved =
      static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(end - begin);
  auto move = [moved](std::size_t& offset) {
    offset = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) + moved);
  };
  // The start after the last line of the piece is the start of the line
  // after it, which moves with the rest.
  std::size_t pieceEnd = from + piece.size();
  // Without this the following line would be listed twice, here and in `rest`. When the piece ends
  // the text, the start stays: it is the empty last line after a final line end.
  if (!found.empty() && found.back() == pieceEnd && last + 1 < starts_.size()) found.pop_back();
  std::vector<std::size_t> rest(starts_.begin() + static_cast<std::ptrdiff_t>(last + 1),
                                starts_.end());
  for (std::size_t& start : rest) move(start);
  starts_.resize(first + 1);
  starts_.insert(starts_.end(), found.begin(), found.end());
  starts_.insert(starts_.end(), rest.begin(), rest.end());
  for (Utf16Mark& mark : marks_) {
    // No mark lies within the touched lines, so this picks exactly those on later lines. Their
    // unit counts run from their own line's start and stay right.
    if (mark.Offset >= end) move(mark.Offset);
  }
  return true;
}

std::size_t TextLines::LineEnd(std::string_view text, std::size_t line) const {
  if (line + 1 >= starts_.size()) return text.size();
  std::size_t end = starts_[line + 1] - 1;
  if (text[end] == '\n' && end > starts_[line] && text[end - 1] == '\r') --end;
  return end;
}

// Both searches need order: marks are sorted by offset, and `isPast` must not turn false again
// further along the line. A line without a suitable mark is counted from its start with zero
// units.
template <typename IsPast>
TextLines::Utf16Mark TextLines::MarkBefore(std::size_t lineStart, std::size_t lineEnd,
                                           IsPast isPast) const {
  auto first =
      std::lower_bound(marks_.begin(), marks_.end(), lineStart,
                       [](const Utf16Mark& mark, std::size_t at) { return mark.Offset < at; });
  auto last =
      std::lower_bound(first, marks_.end(), lineEnd,
                       [](const Utf16Mark& mark, std::size_t at) { return mark.Offset < at; });
  auto past =
      std::partition_point(first, last, [&](const Utf16Mark& mark) { return !isPast(mark); });
  return past == first ? Utf16Mark{lineStart, 0} : *(past - 1);
}

std::size_t TextLines::OffsetOf(std::string_view text, TextPosition position,
                                PositionEncoding encoding) const {
  if (position.Line >= starts_.size()) return text.size();
  std::size_t lineStart = starts_[position.Line];
  std::size_t end = LineEnd(text, position.Line);
  auto unitsAt = [&](const Utf16Mark& mark) {
    return encoding == PositionEncoding::kUtf8 ? mark.Offset - lineStart : mark.Utf16Units;
  };
  Utf16Mark from = MarkBefore(
      lineStart, end, [&](const Utf16Mark& mark) { return unitsAt(mark) > position.Character; });
  std::size_t offset = from.Offset;
  std::size_t units = unitsAt(from);
  // Advances by whole characters, so a position inside one resolves to its end: UTF-16 character 1
  // on a line that starts with a four-byte sequence gives offset 4.
  while (offset < end && units < position.Character) {
    std::size_t length = CharacterAt(text, offset, end);
    units += encoding == PositionEncoding::kUtf8 ? length : Utf16Units(length);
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
  std::size_t lineStart = starts_[line];
  std::size_t lineEnd = LineEnd(text, line);
  std::size_t end = std::min(offset, lineEnd);
  Utf16Mark from =
      MarkBefore(lineStart, lineEnd, [&](const Utf16Mark& mark) { return mark.Offset > end; });
  std::size_t at = from.Offset;
  std::size_t units = from.Utf16Units;
  while (at < end) {
    // Measured to the line end rather than to `end`; otherwise the length would be cut to fit and
    // the next test could never notice an offset inside the sequence.
    std::size_t length = CharacterAt(text, at, lineEnd);
    if (at + length > end) break;
    units += Utf16Units(length);
    at += length;
  }
  // Bytes are counted to `at`, not to the offset asked for, so both encodings fall back to the
  // start of a split sequence.
  if (encoding == PositionEncoding::kUtf8) units = at - lineStart;
  return {static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(units)};
}

}  // namespace kolt::lsp
