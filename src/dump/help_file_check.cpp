// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "dump/help_file_check.h"

#include <algorithm>

#include "dump/dump_terms.h"
#include "helpformat/help_file_format.h"
#include "helpformat/topic_text.h"

namespace kolt {
namespace {

// The stored size must be exactly the real size less kHeaderSizeBias, so a file cut short and one
// with bytes added both fail.
void CheckSizeField(const HelpFileSurvey& survey, std::vector<HelpFileProblem>& problems) {
  if (survey.StoredSize == survey.FileSize - kHeaderSizeBias) return;
  problems.push_back({ProblemKind::kError, "header: " + DescribeSizeField(survey)});
}

void CheckSlots(const HelpFileSurvey& survey, std::vector<HelpFileProblem>& problems) {
  for (std::size_t i = 0; i < survey.Slots.size(); ++i) {
    const SurveyedSlot& slot = survey.Slots[i];
    // A slot past the damage has no record because the walk did not get there, so it is passed
    // over. Without damage WalkedTo holds for any position, and a slot that points into the middle
    // of a record is reported. The message numbers slots from 1.
    if (slot.Record || !survey.WalkedTo(slot.Position)) continue;
    problems.push_back(
        {ProblemKind::kError, "index " + DescribeSlot(slot, i + 1) + ": not a topic record"});
  }
}

// A number whose slot has no record does not count here: CheckSlots reports that slot once, rather
// than at each reference to it, and past the damage its target is unknown.
bool LeadsNowhere(const HelpFileSurvey& survey, std::uint16_t refValue) {
  CrossRefTarget target = survey.TargetOf(refValue);
  return target == CrossRefTarget::kPlaceholder || target == CrossRefTarget::kNotInIndex;
}

}  // namespace

std::vector<HelpFileProblem> CheckTopic(const HelpFileSurvey& survey,
                                        const SurveyedTopic& surveyed) {
  std::vector<HelpFileProblem> problems;
  std::string where = DescribeRecord(surveyed.Record, surveyed.Position);
  std::size_t textLength = surveyed.Topic.Text.size();
  std::span<const CrossRefEntry> entries = surveyed.Topic.CrossRefs;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CrossRefEntry& entry = entries[i];
    std::string which = where + ": cross-reference " + std::to_string(i + 1) + ": ";
    if (LeadsNowhere(survey, entry.RefValue)) {
      problems.push_back({ProblemKind::kError, which + DescribeTarget(survey, entry.RefValue)});
    }
    // Tested apart from the target, so one entry can give two problems.
    if (!LiesInsideText(entry, textLength)) {
      problems.push_back({ProblemKind::kError, which + "offset " + std::to_string(entry.Offset) +
                                                   ", length " + std::to_string(entry.Length) +
                                                   " lies outside the text of " +
                                                   std::to_string(textLength) + " bytes"});
    }
  }
  // ContextNumbers is filled when the survey links slots to records, so it is empty when no slot's
  // position equals the start of this record.
  if (surveyed.ContextNumbers.empty()) {
    problems.push_back({ProblemKind::kNote, where + ": no index slot points at it"});
  }
  return problems;
}

std::vector<HelpFileProblem> CheckSurvey(const HelpFileSurvey& survey) {
  std::vector<HelpFileProblem> problems;
  CheckSizeField(survey, problems);
  CheckSlots(survey, problems);
  return problems;
}

std::vector<HelpFileProblem> CheckDamage(const HelpFileSurvey& survey) {
  if (!survey.Damage) return {};
  return {{ProblemKind::kError, DescribeDamage(survey)}};
}

// False for an empty list and for one that holds only notes.
bool HasErrors(const std::vector<HelpFileProblem>& problems) {
  return std::ranges::any_of(
      problems, [](const HelpFileProblem& problem) { return problem.Kind == ProblemKind::kError; });
}

std::string RenderProblems(const std::vector<HelpFileProblem>& problems) {
  std::string out;
  for (const HelpFileProblem& problem : problems) {
    out += problem.Kind == ProblemKind::kError ? "error: " : "note: ";
    out += problem.Text + "\n";
  }
  return out;
}

}  // namespace kolt
