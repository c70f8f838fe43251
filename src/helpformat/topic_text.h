// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_TOPIC_TEXT_H_
#define KOLT_HELPFORMAT_TOPIC_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>

#include "helpformat/compiled_topic.h"
#include "helpformat/cross_ref_entry.h"

namespace kolt {

// A topic's text: the text bytes of all its paragraphs in order, the span
// that a cross-reference's offset counts in.
std::string TopicText(const CompiledTopic& topic);
// Its length, without joining it.
std::size_t TopicTextLength(const CompiledTopic& topic);

// The 0-based bytes [Begin, End) of a topic's text that a cross-reference
// shows. Whole: its last byte too is a byte of the text.
struct ShownRange {
  std::size_t Begin = 0;
  std::size_t End = 0;
  bool Whole = true;
};

// Where an entry shows within a text of textLength bytes, or none when its
// first byte (or, shown text empty, its place) is not a byte of the text.
// Every writer stores entries wholly inside their text; one that runs past
// the end is damage, which the dump tool reports and does not mark, while
// the viewer shows and follows the part inside: End stops at the text's end.
std::optional<ShownRange> ShownRangeOf(const CrossRefEntry& entry, std::size_t textLength);
// Whether the entry lies wholly inside the text, as every writer stores it.
bool LiesInsideText(const CrossRefEntry& entry, std::size_t textLength);

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_TOPIC_TEXT_H_
