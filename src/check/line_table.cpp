// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/line_table.h"

#include <algorithm>

#include "check/byte_scan.h"

namespace kolt::check {

std::vector<std::int32_t> FindLineStarts(std::string_view bytes) {
  std::vector<std::int32_t> starts{0};
  const std::size_t size = bytes.size();
  for (std::size_t i = NextLineEndByte(bytes, 0); i < size; i = NextLineEndByte(bytes, i + 1)) {
    if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n') ++i;
    starts.push_back(static_cast<std::int32_t>(i + 1));
  }
  return starts;
}

SourcePosition PositionAt(const std::vector<std::int32_t>& lineStarts, std::int32_t offset) {
  auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
  auto line = static_cast<std::int32_t>(after - lineStarts.begin());
  std::int32_t start = line > 0 ? lineStarts[static_cast<std::size_t>(line - 1)] : 0;
  return SourcePosition{.Offset = offset, .Line = std::max(line, 1), .Column = offset - start + 1};
}

std::int32_t LineEndAt(std::string_view bytes, const std::vector<std::int32_t>& lineStarts,
                       std::int32_t offset) {
  auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
  std::int32_t end = after == lineStarts.end() ? static_cast<std::int32_t>(bytes.size()) : *after;
  while (end > offset && (bytes[static_cast<std::size_t>(end - 1)] == '\n' ||
                          bytes[static_cast<std::size_t>(end - 1)] == '\r')) {
    --end;
  }
  return end;
}

}  // namespace kolt::check
