// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/cross_ref_marks.h"

#include <algorithm>
#include <limits>

namespace kolt {
namespace {

constexpr std::string_view kUnterminatedMark =
    "Unterminated topic reference: closing '}' is missing.";
constexpr std::size_t kNotFound = std::string_view::npos;

}  // namespace

void AddPendingCrossRef(PendingCrossRefList& pending, std::string_view target, std::int32_t offset,
                        std::uint8_t length, Messages& messages) {
  if (offset > std::numeric_limits<std::int16_t>::max()) messages.ReportError(kTopicTooLarge);
  if (pending.size() >= static_cast<std::size_t>(kMaxCrossRefs))
    messages.ReportError(kTopicTooLarge);
  pending.push_back(
      PendingCrossRef{std::string(target), static_cast<std::int16_t>(offset), length});
}

// Indices are 0-based; `scan` is the index just after the "{" being looked
// at, and `removed` counts the bytes cut before it, which turns an index of
// the cut line back into one of the line as it came in.
void CutCrossRefMarks(ShortString& line, std::int32_t lineOffset, PendingCrossRefList& pending,
                      Messages& messages, SourceObserver* observer) {
  std::size_t scan = 0;
  std::size_t removed = 0;
  for (std::size_t open = line.view().find('{', scan); open != kNotFound;
       open = line.view().find('{', scan)) {
    scan = open + 1;
    if (scan < line.size() && line[scan] == '{') {
      line.Erase(scan, 1);
      ++removed;
      ++scan;  // the byte after the pair never opens a mark
      continue;
    }
    std::size_t close = line.view().find('}', scan);
    if (close == kNotFound) {
      if (observer != nullptr) observer->Failing(FailureCause::kLine, open + removed);
      messages.ReportError(kUnterminatedMark);
    }
    std::string_view inside = line.view().substr(scan, close - scan);
    std::size_t shown = std::min(inside.find(':'), inside.size());
    std::string_view target = shown < inside.size() ? inside.substr(shown + 1) : inside;
    if (observer != nullptr) {
      observer->MarkCut(MarkPlace{open + removed,
                                  shown < inside.size() ? scan + shown + removed : kNotFound,
                                  close + removed});
    }
    AddPendingCrossRef(pending, target, lineOffset + static_cast<std::int32_t>(scan),
                       static_cast<std::uint8_t>(shown), messages);
    line.Erase(scan + shown, close - (scan + shown) + 1);  // colon, target and "}"
    ReplaceShownBlanks(line, scan, shown);
    line.Erase(open, 1);
    removed += close - (scan + shown) + 2;
    scan = open + shown;  // past the shown text: it is never scanned again
  }
}

void ReplaceShownBlanks(ShortString& line, std::size_t first, std::size_t count) {
  for (std::size_t i = first; i < first + count && i < line.size(); ++i) {
    if (line[i] == ' ') line[i] = '\xFF';
  }
}

}  // namespace kolt
