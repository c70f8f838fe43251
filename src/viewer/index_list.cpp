// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/index_list.h"

#include <algorithm>

#include "layout/topic_layout.h"

namespace kolt {
namespace {

// Wide enough that a title is one line of its paragraph, not a piece of one.
constexpr int kTitleWidth = 1000;

}  // namespace

// Lays out one paragraph at a time, so that a long topic costs no more
// than its first lines.
std::string TopicTitle(std::span<const ParagraphView> paragraphs) {
  for (std::size_t paragraph = 0; paragraph < paragraphs.size(); ++paragraph) {
    TopicLayout layout = LayoutText(paragraphs.subspan(paragraph, 1), {}, kTitleWidth);
    for (const ScreenLine& line : layout.Lines) {
      auto shown = std::find_if(line.Characters.begin(), line.Characters.end(),
                                [](const ScreenCharacter& c) { return c.Glyph != U' '; });
      if (shown == line.Characters.end()) continue;
      return ScreenLine{line.TextOffset, {shown, line.Characters.end()}}.Text();
    }
  }
  return {};
}

IndexList::IndexList(const HelpDocument& document) {
  for (const IndexEntry& entry : document.Index()) {
    rows_.push_back(
        {entry.ContextNumber, entry.Topic, TopicTitle(document.Record(entry.Topic).Paragraphs)});
  }
}

void IndexList::SelectTopic(std::size_t topic, int visibleRows) {
  auto found = std::find_if(rows_.begin(), rows_.end(),
                            [topic](const IndexRow& row) { return row.Topic == topic; });
  if (found != rows_.end()) selected_ = static_cast<int>(found - rows_.begin());
  KeepSelectionVisible(visibleRows);
}

void IndexList::MoveBy(int rows, int visibleRows) {
  int last = std::max(0, static_cast<int>(rows_.size()) - 1);
  selected_ = std::clamp(selected_ + rows, 0, last);
  KeepSelectionVisible(visibleRows);
}

void IndexList::KeepSelectionVisible(int visibleRows) {
  visibleRows = std::max(visibleRows, 1);
  if (selected_ < topRow_) topRow_ = selected_;
  if (selected_ >= topRow_ + visibleRows) topRow_ = selected_ - visibleRows + 1;
  int lastTop = std::max(0, static_cast<int>(rows_.size()) - visibleRows);
  topRow_ = std::clamp(topRow_, 0, lastTop);
}

}  // namespace kolt
