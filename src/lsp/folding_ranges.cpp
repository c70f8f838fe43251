// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Each topic folds to its header line: from the header to the line before
// the next header (or the source's last line).

#include "lsp/features.h"

namespace kolt::lsp {

Json FoldingRanges(const SourceView& view) {
  Json ranges = Json::array();
  for (const check::OutlineTopic& topic : view.Analysis().Outline.Topics) {
    if (!topic.Header) continue;
    auto begin = static_cast<std::size_t>(topic.Header->Begin.Offset);
    auto end = static_cast<std::size_t>(topic.End.Offset);
    // The topic's last byte is the line end before the next header, or the
    // source's last byte.
    std::uint32_t first = view.LineOf(begin);
    std::uint32_t last = end > begin ? view.LineOf(end - 1) : first;
    if (last > first) {
      ranges.push_back({{"startLine", first}, {"endLine", last}, {"kind", "region"}});
    }
  }
  return ranges;
}

}  // namespace kolt::lsp
