// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/index_list.h"

#include <algorithm>
#include <optional>

#include "layout/compact_layout.h"
#include "layout/topic_layout.h"

namespace kolt {
namespace {

// Wide enough that a title is one line of its paragraph, not a piece of one.
constexpr int kTitleWidth = 1000;

// The line from its first character that is not a blank; none for a line
// of blanks.
std::optional<std::string> ShownPart(const ScreenLine& line) {
  auto shown = std::find_if(line.Characters.begin(), line.Characters.end(),
                            [](const ScreenCharacter& c) { return c.Glyph != U' '; });
  if (shown == line.Characters.end()) return std::nullopt;
  return ScreenLine{line.TextOffset, {shown, line.Characters.end()}}.Text();
}

// The same for a plain paragraph's line, which shows 0xFF as a blank too.
std::optional<std::string> ShownPart(std::string_view bytes) {
  std::size_t shown = bytes.find_first_not_of(" \xFF");
  if (shown == std::string_view::npos) return std::nullopt;
  std::string title;
  AppendPlainShown(title, bytes.substr(shown));
  return title;
}

}  // namespace

// Lays out one paragraph at a time, and of it first only its first line,
// so that a long topic costs no more than the line that gives its title.
std::string TopicTitle(std::span<const ParagraphView> paragraphs) {
  for (std::size_t paragraph = 0; paragraph < paragraphs.size(); ++paragraph) {
    std::span<const ParagraphView> one = paragraphs.subspan(paragraph, 1);
    if (IsPlainText(one.front().Text)) {
      // Line by line is cheap here, however long the paragraph.
      CompactLayout plain;
      LayoutCompact(one, {}, kTitleWidth, plain);
      for (const CompactLine& line : plain.Lines) {
        std::string_view bytes = one.front().Text.substr(
            static_cast<std::size_t>(line.First), static_cast<std::size_t>(line.End - line.First));
        if (std::optional<std::string> title = ShownPart(bytes)) return *title;
      }
      continue;
    }
    LaidOutTopic first = LayoutText(one, {}, kTitleWidth, 1);
    if (!first.Lines.empty()) {
      if (std::optional<std::string> title = ShownPart(first.Lines.front())) return *title;
    }
    LaidOutTopic layout = LayoutText(one, {}, kTitleWidth);
    for (const ScreenLine& line : layout.Lines) {
      if (std::optional<std::string> title = ShownPart(line)) return *title;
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
