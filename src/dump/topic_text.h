#ifndef KOLT_DUMP_TOPIC_TEXT_H_
#define KOLT_DUMP_TOPIC_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>

#include "helpformat/compiled_topic.h"
#include "helpformat/cross_ref_entry.h"

namespace kolt {

// A topic's text: the text bytes of all its paragraphs in order, the span
// that a cross-reference's offset counts in.
std::string JoinTopicText(const CompiledTopic& topic);

// The 0-based bytes [Begin, End) of a cross-reference's shown text.
struct ShownRange {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

// The shown range of an entry within a text of textLength bytes, or none when
// it does not lie inside: its first byte (or, shown text empty, its place)
// must be a byte of the text, and so must its last.
std::optional<ShownRange> ShownRangeOf(const CrossRefEntry& entry, std::size_t textLength);

}  // namespace kolt

#endif  // KOLT_DUMP_TOPIC_TEXT_H_
