// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/export_topic.h"

#include <algorithm>
#include <optional>

namespace kolt {

// Works out, for each cross-reference of a topic, the bytes an export may turn into its link. The
// result holds one range per table entry, empty ones included, so a caller can use one index for
// both lists.
std::vector<LinkRange> LinkRanges(const TopicView& topic) {
  std::vector<std::int32_t> paragraphEnds;
  std::int32_t end = 0;
  for (const ParagraphView& paragraph : topic.Paragraphs) {
    end += static_cast<std::int32_t>(paragraph.Text.size());
    paragraphEnds.push_back(end);
  }
  std::vector<LinkRange> ranges;
  std::vector<LinkRange> taken;
  for (const CrossRefEntry& reference : topic.CrossRefs) {
    std::optional<ShownRange> shown = ShownRangeOf(reference, static_cast<std::size_t>(end));
    if (!shown) {
      ranges.push_back({});
      continue;
    }
    LinkRange range{static_cast<std::int32_t>(shown->Begin), static_cast<std::int32_t>(shown->End)};
    // Finds the first paragraph end beyond the start. With ends 10 and 15, a range 8..12 is cut to
    // 8..10, while one starting at 10 belongs to the second paragraph.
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
