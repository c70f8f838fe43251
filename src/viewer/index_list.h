// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_INDEX_LIST_H_
#define KOLT_VIEWER_INDEX_LIST_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "viewer/help_document.h"

namespace kolt {

// One line of the index list: a context number and the first line of its
// topic's text.
struct IndexRow {
  std::uint16_t ContextNumber = 0;
  std::size_t Topic = 0;
  std::string Title;  // UTF-8
};

// The first line of the topic's text that shows something, without its
// leading blanks; empty for a topic without text.
std::string TopicTitle(std::span<const ParagraphView> paragraphs);

// The file's index as a list to choose a topic from, with a selected row
// kept within the rows shown.
class IndexList {
 public:
  explicit IndexList(const HelpDocument& document);

  const std::vector<IndexRow>& Rows() const { return rows_; }
  int Selected() const { return selected_; }
  int TopRow() const { return topRow_; }

  // Selects the first row of the topic, if it has one.
  void SelectTopic(std::size_t topic, int visibleRows);
  // Moves the selection by a number of rows, stopping at either end.
  void MoveBy(int rows, int visibleRows);
  // Scrolls as little as it takes to show the selected row.
  void KeepSelectionVisible(int visibleRows);

 private:
  std::vector<IndexRow> rows_;
  int selected_ = 0;
  int topRow_ = 0;
};

}  // namespace kolt

#endif  // KOLT_VIEWER_INDEX_LIST_H_
