// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/line_table.h"

#include <algorithm>

#include "check/byte_scan.h"

namespace kolt::check {

std::vector<std::int32_t> FindLineStarts(SourceWindow& source) {
  constexpr std::size_t kPiece = 60 * 1024;
  std::vector<std::int32_t> starts{0};
  const std::size_t size = source.Size();
  for (std::size_t base = 0; base < size; base += kPiece) {
    // One byte more than the piece: the LF of a CR LF at its end.
    std::string_view bytes = source.View(base, kPiece + 1);
    std::size_t piece = std::min(kPiece, bytes.size());
    // That LF, taken by the piece before, starts no line of its own.
    auto from = static_cast<std::size_t>(starts.back()) > base
                    ? static_cast<std::size_t>(starts.back()) - base
                    : 0;
    for (std::size_t i = NextLineEndByte(bytes, from); i < piece;
         i = NextLineEndByte(bytes, i + 1)) {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      starts.push_back(static_cast<std::int32_t>(base + i + 1));
    }
  }
  return starts;
}

SourcePosition PositionAt(const std::vector<std::int32_t>& lineStarts, std::int32_t offset) {
  auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
  auto line = static_cast<std::int32_t>(after - lineStarts.begin());
  std::int32_t start = line > 0 ? lineStarts[static_cast<std::size_t>(line - 1)] : 0;
  return SourcePosition{.Offset = offset, .Line = std::max(line, 1), .Column = offset - start + 1};
}

std::int32_t LineEndAt(SourceWindow& source, const std::vector<std::int32_t>& lineStarts,
                       std::int32_t offset) {
  auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
  std::int32_t end = after == lineStarts.end() ? static_cast<std::int32_t>(source.Size()) : *after;
  while (end > offset && (source.At(static_cast<std::size_t>(end - 1)) == '\n' ||
                          source.At(static_cast<std::size_t>(end - 1)) == '\r')) {
    --end;
  }
  return end;
}

}  // namespace kolt::check
