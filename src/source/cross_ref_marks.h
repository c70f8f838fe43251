// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_CROSS_REF_MARKS_H_
#define KOLT_SOURCE_CROSS_REF_MARKS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/short_string.h"
#include "helpformat/help_file_format.h"
#include "report/messages.h"
#include "source/source_observer.h"

namespace kolt {

// One cross-reference mark of the topic being read.
struct PendingCrossRef {
  std::string Target;       // as written, blanks and letter case kept; empty: no target
  std::int16_t Offset = 0;  // 1 + the 0-based position of its first shown byte in the topic's text
  std::uint8_t Length = 0;  // shown bytes

  friend bool operator==(const PendingCrossRef&, const PendingCrossRef&) = default;
};

// The marks of one topic in text order.
using PendingCrossRefList = std::vector<PendingCrossRef>;

// Appends a mark. An offset that does not fit the stored signed 16 bits, or
// one mark more than a topic may hold, ends the run with "Topic too large.".
void AddPendingCrossRef(PendingCrossRefList& pending, std::string_view target, std::int32_t offset,
                        std::uint8_t length, Messages& messages);

// Cuts the marks "{shown}" and "{shown:target}" out of the line, leaving the
// shown text with its blanks made 0xFF, and records each one. "{{" stands
// for a literal "{". `lineOffset` is how many text bytes of the topic stand
// before the line. A mark without its "}" on the line ends the run. The
// observer, if any, is told where each mark stood in the line as it came in.
void CutCrossRefMarks(ShortString& line, std::int32_t lineOffset, PendingCrossRefList& pending,
                      Messages& messages, SourceObserver* observer = nullptr);

// Makes each blank of the count bytes from the 0-based index `first` on a
// byte 0xFF, so that the shown text of a mark is never broken when wrapped.
void ReplaceShownBlanks(ShortString& line, std::size_t first, std::size_t count);

}  // namespace kolt

#endif  // KOLT_SOURCE_CROSS_REF_MARKS_H_
