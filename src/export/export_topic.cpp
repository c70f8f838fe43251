// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/export_topic.h"

#include <algorithm>

namespace kolt {

ExportTopic ToExportTopic(const help::Topic& topic) {
  ExportTopic converted;
  converted.Paragraphs.reserve(topic.Paragraphs.size());
  for (const help::Paragraph& paragraph : topic.Paragraphs) {
    converted.Paragraphs.push_back({paragraph.Wrapped, paragraph.Text});
  }
  converted.CrossRefs.reserve(topic.CrossReferences.size());
  for (const help::CrossReference& reference : topic.CrossReferences) {
    converted.CrossRefs.push_back({reference.Target, reference.Offset, reference.Length});
  }
  return converted;
}

std::vector<ShownRange> ShownRanges(const help::Topic& topic) {
  std::vector<std::int32_t> paragraphEnds;
  std::int32_t end = 0;
  for (const help::Paragraph& paragraph : topic.Paragraphs) {
    end += static_cast<std::int32_t>(paragraph.Text.size());
    paragraphEnds.push_back(end);
  }
  std::vector<ShownRange> ranges;
  std::vector<ShownRange> taken;
  for (const help::CrossReference& reference : topic.CrossReferences) {
    ShownRange range{reference.Offset - 1, reference.Offset - 1 + reference.Length};
    auto paragraphEnd = std::upper_bound(paragraphEnds.begin(), paragraphEnds.end(), range.First);
    if (range.First < 0 || paragraphEnd == paragraphEnds.end()) {
      ranges.push_back({});
      continue;
    }
    range.End = std::min(range.End, *paragraphEnd);
    bool overlaps = std::any_of(taken.begin(), taken.end(), [&](const ShownRange& other) {
      return range.First < other.End && other.First < range.End;
    });
    if (overlaps || range.Empty()) {
      ranges.push_back({});
      continue;
    }
    taken.push_back(range);
    ranges.push_back(range);
  }
  return ranges;
}

}  // namespace kolt
