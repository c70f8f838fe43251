// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/character_columns.h"

#include <algorithm>

#include "common/text_encoding.h"

namespace kolt::check {
namespace {

constexpr std::size_t kMarkStride = 256;

std::size_t CharacterLength(std::string_view bytes, std::size_t at) {
  if (static_cast<unsigned char>(bytes[at]) < 0x80) return 1;
  return std::max<std::size_t>(Utf8SequenceLength(bytes.substr(at, 4)), 1);
}

// The bytes from `from` to `to` and the three after them, for the
// characters that start before `to`.
std::string_view Stretch(SourceWindow& source, std::size_t from, std::size_t to) {
  return source.View(from, to - from + 3);
}

}  // namespace

std::int32_t CharacterColumns::ColumnOf(SourceWindow& source, std::size_t lineStart,
                                        std::size_t offset) {
  std::vector<ColumnMark>& marks = lines_[lineStart];
  if (marks.empty()) marks.push_back({lineStart, 1});
  // A mark stands where a character starts, so the walk from the line's
  // start passes it on the way to any place after it.
  while (marks.back().Offset + kMarkStride < offset) {
    ColumnMark next = marks.back();
    std::size_t from = next.Offset;
    std::string_view bytes = Stretch(source, from, from + kMarkStride);
    for (std::size_t stop = from + kMarkStride; next.Offset < stop; ++next.Column) {
      next.Offset +=
          next.Offset - from < bytes.size() ? CharacterLength(bytes, next.Offset - from) : 1;
    }
    marks.push_back(next);
  }
  auto after =
      std::upper_bound(marks.begin(), marks.end(), offset,
                       [](std::size_t at, const ColumnMark& mark) { return at < mark.Offset; });
  ColumnMark from = *(after - 1);
  std::int32_t column = from.Column;
  std::string_view bytes = Stretch(source, from.Offset, offset);
  for (std::size_t i = from.Offset; i < offset; ++column) {
    std::size_t at = i - from.Offset;
    i += std::min(at < bytes.size() ? CharacterLength(bytes, at) : 1, offset - i);
  }
  return column;
}

}  // namespace kolt::check
