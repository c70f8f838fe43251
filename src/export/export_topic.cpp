// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/export_topic.h"

#include <algorithm>
#include <optional>

#include "helpformat/topic_text.h"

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

std::vector<LinkRange> LinkRanges(const help::Topic& topic) {
  std::vector<std::int32_t> paragraphEnds;
  std::int32_t end = 0;
  for (const help::Paragraph& paragraph : topic.Paragraphs) {
    end += static_cast<std::int32_t>(paragraph.Text.size());
    paragraphEnds.push_back(end);
  }
  std::vector<LinkRange> ranges;
  std::vector<LinkRange> taken;
  for (const help::CrossReference& reference : topic.CrossReferences) {
    std::optional<ShownRange> shown =
        ShownRangeOf(CrossRefEntry{reference.Target, reference.Offset, reference.Length},
                     static_cast<std::size_t>(end));
    if (!shown) {
      ranges.push_back({});
      continue;
    }
    LinkRange range{static_cast<std::int32_t>(shown->Begin), static_cast<std::int32_t>(shown->End)};
    auto paragraphEnd = std::upper_bound(paragraphEnds.begin(), paragraphEnds.end(), range.First);
    range.End = std::min(range.End, *paragraphEnd);
    bool overlaps = std::any_of(taken.begin(), taken.end(), [&](const LinkRange& other) {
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
