// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_file_verdict.h"

#include <algorithm>

#include "helpformat/help_file_damage.h"
#include "helpformat/help_file_format.h"
#include "helpformat/topic_text.h"

namespace kolt {
namespace {

// Judges a help file from its survey and from one decoded topic at a time, without reading the
// file itself. Both functions return the first fault they meet, or nothing.
Status Damaged(std::string_view fault) {
  return Status{StatusCode::kDamaged, DamagedHelpFileText(fault)};
}

}  // namespace

std::optional<Status> JudgeSurvey(const HelpFileSurvey& survey) {
  // Comes first because a walk cut short leaves later slots without a record, and the last test
  // would blame those slots instead.
  if (survey.Damage) return survey.Damage;
  // The reader has already refused a stored size that is too large, so a difference here means one
  // too small, such as 80 for a 100-byte file.
  if (survey.StoredSize != survey.FileSize - kHeaderSizeBias) {
    return Damaged("the file is longer than its header says.");
  }
  bool slotAtNoRecord =
      std::ranges::any_of(survey.Slots, [](const SurveyedSlot& slot) { return !slot.Record; });
  if (slotAtNoRecord) return Damaged("a context number points at no topic record.");
  return std::nullopt;
}

std::optional<Status> JudgeTopic(const HelpFileSurvey& survey, const TopicView& topic) {
  std::size_t textLength = topic.Text.size();
  for (const CrossRefEntry& entry : topic.CrossRefs) {
    if (survey.TargetOf(entry.RefValue) == CrossRefTarget::kNotInIndex) {
      return Damaged("a cross-reference leads to a context number that is not in the index.");
    }
    if (!LiesInsideText(entry, textLength)) {
      return Damaged("a cross-reference lies outside its topic's text.");
    }
  }
  return std::nullopt;
}

}  // namespace kolt
