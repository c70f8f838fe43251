// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LAYOUT_COMPACT_LAYOUT_H_
#define KOLT_LAYOUT_COMPACT_LAYOUT_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/topic_layout.h"

namespace kolt {

// A topic laid out as LayoutText lays it out, for writers that go through
// every line of every topic: the lines of a plain paragraph are kept as
// ranges of the text's bytes instead of a screen character each.
//
// A plain paragraph's bytes each show in one column as one character:
// printable ASCII and the blank as themselves, 0xFF (the blank inside a
// cross-reference) as a blank; CR ends a line.

// One line: the bytes [First, End) of the topic's text, the byte at First
// + i in column i, where the line is plain (Full < 0); else the line
// Full of the layout's FullLines. First is where the line begins in the
// text (ScreenLine::TextOffset), so an empty line has First == End.
struct CompactLine {
  std::int32_t First = 0;
  std::int32_t End = 0;
  std::int32_t Full = -1;

  bool IsPlain() const { return Full < 0; }
};

struct CompactLayout {
  std::vector<CompactLine> Lines;
  std::vector<ScreenLine> FullLines;       // the lines of the paragraphs that are not plain
  std::vector<LaidOutCrossRef> CrossRefs;  // as LayoutText's
};

// Whether every byte of the text is one a plain paragraph may hold.
bool IsPlainText(std::string_view text);

// Appends the bytes of a plain line as they show: 0xFF as a blank.
void AppendPlainShown(std::string& out, std::string_view bytes);

// Lays the paragraphs out for a width of at least 1 column, into `layout`,
// whose room it reuses; the same lines and cross-references as LayoutText.
void LayoutCompact(std::span<const ParagraphView> paragraphs,
                   std::span<const CrossRefEntry> crossRefs, int width, CompactLayout& layout);

}  // namespace kolt

#endif  // KOLT_LAYOUT_COMPACT_LAYOUT_H_
