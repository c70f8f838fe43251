// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/topic_text.h"

#include <algorithm>

namespace kolt {

// Joins a topic's paragraphs into one text and maps a cross-reference's 1-based offset onto that
// text's 0-based bytes, cutting the range where the text stops.
std::string TopicText(const CompiledTopic& topic) {
  std::string text;
  for (TextParagraphView paragraph : topic.Paragraphs()) text += paragraph.TextBytes;
  return text;
}

std::size_t TopicTextLength(const CompiledTopic& topic) {
  std::size_t length = 0;
  for (TextParagraphView paragraph : topic.Paragraphs()) length += paragraph.TextBytes.size();
  return length;
}

std::optional<ShownRange> ShownRangeOf(const CrossRefEntry& entry, std::size_t textLength) {
  if (entry.Offset < 1) return std::nullopt;
  std::size_t begin = static_cast<std::size_t>(entry.Offset - 1);
  if (begin >= textLength) return std::nullopt;
  // An entry with Offset 5 and Length 10 in a text of 12 bytes gives begin 4 and end 14: the range
  // is [4, 12) and Whole is false.
  std::size_t end = begin + entry.Length;
  return ShownRange{begin, std::min(end, textLength), end <= textLength};
}

bool LiesInsideText(const CrossRefEntry& entry, std::size_t textLength) {
  std::optional<ShownRange> range = ShownRangeOf(entry, textLength);
  return range && range->Whole;
}

}  // namespace kolt
