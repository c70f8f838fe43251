// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/cross_ref_marks.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "common/invariant.h"
#include "source/mark_scanner.h"

namespace kolt {
namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

// Moves a mark's shown text down over its "{", each blank made 0xFF on the
// way: one pass, where a move and a second look at each byte took two.
void AppendShownText(ShortString& line, std::size_t from, std::size_t count) {
  std::size_t to = line.size();
  line.Resize(to + count);
  for (std::size_t i = 0; i < count; ++i) {
    char byte = line[from + i];
    line[to + i] = byte == ' ' ? '\xFF' : byte;
  }
}

}  // namespace

void AddPendingCrossRef(PendingCrossRefList& pending, std::string_view target, std::int32_t offset,
                        std::uint8_t length, Messages& messages) {
  if (offset > std::numeric_limits<std::int16_t>::max())
    messages.ReportError(MessageKind::kTopicTooLarge);
  if (pending.size() >= static_cast<std::size_t>(kMaxCrossRefs))
    messages.ReportError(MessageKind::kTopicTooLarge);
  pending.push_back(PendingCrossRef{target, static_cast<std::int16_t>(offset), length});
}

PendingCrossRefList::PendingCrossRefList(std::initializer_list<PendingCrossRef> marks) {
  for (const PendingCrossRef& mark : marks) push_back(mark);
}

void PendingCrossRefList::push_back(const PendingCrossRef& mark) {
  AssertInvariant(mark.Target.size() <= std::numeric_limits<std::uint8_t>::max(),
                  "a mark's target lies within one source line");
  marks_.push_back(Mark{static_cast<std::uint32_t>(targets_.size()),
                        static_cast<std::uint8_t>(mark.Target.size()), mark.Length, mark.Offset});
  targets_.append(mark.Target);
}

bool operator==(const PendingCrossRefList& a, const PendingCrossRefList& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The line is cut down in place: every piece kept lies at or after where it
// goes, so the scanner and the observer see indices of the line as it came
// in, whose bytes past the part rebuilt are still there.
void CutCrossRefMarks(ShortString& line, std::int32_t lineOffset, PendingCrossRefList& pending,
                      Messages& messages, SourceObserver* observer) {
  const std::string_view text = line.view();
  if (text.find('{') == kNotFound) return;
  line.Clear();
  std::size_t copied = 0;
  MarkScanner scanner(text);
  while (std::optional<ScannedMark> mark = scanner.Next()) {
    line.AppendOwn(copied, mark->Open - copied);
    if (mark->Syntax == MarkSyntax::kDoubledBrace) {
      line.Append('{');
      copied = mark->Open + 2;
      continue;
    }
    if (mark->Syntax == MarkSyntax::kUnterminated) {
      if (observer != nullptr) observer->Failing(FailureCause::kLine, mark->Open);
      messages.ReportError(MessageKind::kUnterminatedReference);
      copied = mark->Open;
      break;
    }
    std::size_t shownEnd = std::min(mark->Colon, mark->Close);
    std::size_t shown = shownEnd - (mark->Open + 1);
    if (observer != nullptr) observer->MarkCut(MarkPlace{mark->Open, mark->Colon, mark->Close});
    // The target is copied out before the shown text moves down over the "{".
    std::string_view target = mark->Colon == kNotFound
                                  ? text.substr(mark->Open + 1, shown)
                                  : text.substr(mark->Colon + 1, mark->Close - mark->Colon - 1);
    AddPendingCrossRef(pending, target, lineOffset + static_cast<std::int32_t>(line.size() + 1),
                       static_cast<std::uint8_t>(shown), messages);
    AppendShownText(line, mark->Open + 1, shown);
    copied = mark->Close + 1;
  }
  line.AppendOwn(copied, text.size() - copied);
}

}  // namespace kolt
