// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LAYOUT_TOPIC_LAYOUT_H_
#define KOLT_LAYOUT_TOPIC_LAYOUT_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "helpformat/topic_view.h"

namespace kolt {

// How a TAB shows wherever a topic's text is shown: as the blanks up to the
// next column that is a multiple of this.
inline constexpr int kTabStop = 8;

// One character on a screen line, and where it came from.
struct ScreenCharacter {
  char32_t Glyph = U' ';
  std::uint16_t Column = 0;     // the first screen column it takes, from 0
  std::uint8_t Columns = 1;     // 2 for a wide character
  std::int32_t TextOffset = 0;  // 0-based position of its first byte in the topic's text
};

struct ScreenLine {
  // Where the line begins in the topic's text: its first character's
  // position, or for an empty line that of the line end that made it.
  std::int32_t TextOffset = 0;
  std::vector<ScreenCharacter> Characters;

  // The line as UTF-8 text.
  std::string Text() const;
};

// A run of screen columns [FirstColumn, EndColumn) on one line of a layout.
struct ScreenSpan {
  int Line = 0;
  int FirstColumn = 0;
  int EndColumn = 0;

  friend bool operator==(const ScreenSpan&, const ScreenSpan&) = default;
};

// A cross-reference of the topic that shows at least one character.
struct LaidOutCrossRef {
  std::int16_t Entry = 0;         // its 1-based number in the topic's table
  std::uint16_t Target = 0;       // the stored reference value
  std::vector<ScreenSpan> Spans;  // in screen order; more than one when it is broken over lines
};

// A topic's text laid out for a window width.
struct LaidOutTopic {
  int Width = 0;
  std::vector<ScreenLine> Lines;
  std::vector<LaidOutCrossRef> CrossRefs;  // in text order
};

// Lays the topic out for a width of at least 1 column. A tab shows as the
// blanks up to the next multiple of 8 columns (at most to the edge). Each paragraph
// starts a new line, and a CR byte ends one. A wrapped paragraph is broken
// at blanks so that its lines fit the width (a blank where a line is broken
// is not shown, nor blanks before a line end); a word wider than the width
// is broken where it reaches the edge. An unwrapped paragraph keeps its
// lines as written and carries only what passes the edge over to the next
// line. A cross-reference whose bytes lie outside the text, or that shows
// nothing, is left out.
LaidOutTopic LayoutTopic(const TopicView& topic, int width);
// The same for paragraphs and cross-references of a topic's, the text
// offsets counted from the first paragraph given; only the first
// `mostLines` lines when that is given, each as it is in the whole layout.
LaidOutTopic LayoutText(std::span<const ParagraphView> paragraphs,
                        std::span<const CrossRefEntry> crossRefs, int width,
                        std::size_t mostLines = static_cast<std::size_t>(-1));

// The screen columns that show the bytes [offset, offset + length) of the
// topic's text, line by line.
std::vector<ScreenSpan> SpansOfText(const LaidOutTopic& layout, std::int32_t offset,
                                    std::int32_t length);

// The line that shows the byte at offset of the topic's text: the last line
// that begins at or before it (0 for a layout without lines).
int LineAtOffset(const LaidOutTopic& layout, std::int32_t offset);

}  // namespace kolt

#endif  // KOLT_LAYOUT_TOPIC_LAYOUT_H_
