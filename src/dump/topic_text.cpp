/*
 * Joins a topic's paragraphs into one text and turns the 1-based offsets of cross-references into
 * 0-based ranges of it.
 */
#include "dump/topic_text.h"

namespace kolt {

std::string JoinTopicText(const CompiledTopic& topic) {
  std::string text;
  for (const TextParagraph& paragraph : topic.Paragraphs()) text += paragraph.TextBytes;
  return text;
}

std::optional<ShownRange> ShownRangeOf(const CrossRefEntry& entry, std::size_t textLength) {
  if (entry.Offset < 1) return std::nullopt;
  // Offset 5 with length 3 gives bytes [4, 7), which needs a text of at least 7 bytes.
  std::size_t begin = static_cast<std::size_t>(entry.Offset - 1);
  std::size_t end = begin + entry.Length;
  if (begin >= textLength || end > textLength) return std::nullopt;
  return ShownRange{begin, end};
}

}  // namespace kolt
