// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/line_table.h"

#include <algorithm>

#include "check/source_scan.h"

namespace kolt::check {

// Maps byte offsets to lines and columns by binary search in a sorted table of line starts that
// one scan makes.
std::vector<std::int32_t> FindLineStarts(SourceWindow& source) {
  return std::move(ScanSource(source).LineStarts);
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
  // Stops at the offset, so one that lies on the line end itself comes back unchanged.
  while (end > offset && (source.At(static_cast<std::size_t>(end - 1)) == '\n' ||
                          source.At(static_cast<std::size_t>(end - 1)) == '\r')) {
    --end;
  }
  return end;
}

}  // namespace kolt::check
