// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELP_HELP_LAYOUT_H_
#define KOLT_HELP_HELP_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kolt/help_topic.h"

namespace kolt::help {

// A stretch of one laid-out line: the screen columns it takes and the bytes
// of the line's Text that show it.
struct LayoutSpan {
  std::size_t Line = 0;
  std::size_t FirstColumn = 0;  // from 0
  std::size_t EndColumn = 0;    // one past the last column
  std::size_t FirstByte = 0;    // in LaidOutLine::Text
  std::size_t EndByte = 0;
};

struct LaidOutLine {
  std::string Text;  // UTF-8, no line end
  // Where the line begins in Topic::Text(), from 0: its first character's
  // position, or for an empty line that of the line end that made it.
  std::int32_t TextOffset = 0;
};

// A cross-reference that shows at least one character.
struct LaidOutCrossReference {
  std::size_t Index = 0;  // in Topic::CrossReferences, from 0
  std::uint16_t Target = 0;
  std::vector<LayoutSpan> Spans;  // in screen order; more than one when broken over lines
  bool Resolved() const { return Target != kUnresolvedTarget; }
};

// A topic's text as kolt's viewer lays it out in a window of Width columns.
struct TopicLayout {
  int Width = 0;
  std::vector<LaidOutLine> Lines;
  std::vector<LaidOutCrossReference> CrossReferences;  // in text order
};

// Lays the topic out as the viewer does: each paragraph starts a line and
// a carriage return ends one; a wrapped paragraph is broken at blanks to fit
// the width (a word wider than the width where it reaches the edge); an
// unwrapped one keeps its lines and carries over only what passes the edge.
// Bytes that are valid UTF-8 are read as such, every other byte as code
// page 437; East Asian wide characters take two columns. A cross-reference
// whose bytes lie outside the text, or that shows nothing, is left out. A
// width below 1 is taken as 1.
TopicLayout LayOut(const Topic& topic, int width);

}  // namespace kolt::help

#endif  // KOLT_HELP_HELP_LAYOUT_H_
