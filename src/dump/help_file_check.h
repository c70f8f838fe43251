// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DUMP_HELP_FILE_CHECK_H_
#define KOLT_DUMP_HELP_FILE_CHECK_H_

#include <string>
#include <vector>

#include "helpformat/help_file_survey.h"

namespace kolt {

enum class ProblemKind {
  kError,  // the file is wrong: a viewer would fail or show something broken
  kNote,   // worth knowing, but the file works
};

struct HelpFileProblem {
  ProblemKind Kind = ProblemKind::kError;
  std::string Text;

  friend bool operator==(const HelpFileProblem&, const HelpFileProblem&) = default;
};

// What is wrong with a surveyed file, in this order: a size field that does
// not match the file and index slots that point at no topic record
// (CheckSurvey); then per topic record in file order its cross-references
// that lead to no topic or lie outside its text and (a note) no slot
// pointing at it (CheckTopic); and last the damage that stopped the walk
// (CheckDamage). Slots and records past the damage are not judged.
std::vector<HelpFileProblem> CheckSurvey(const HelpFileSurvey& survey);
std::vector<HelpFileProblem> CheckTopic(const HelpFileSurvey& survey, const SurveyedTopic& topic);
std::vector<HelpFileProblem> CheckDamage(const HelpFileSurvey& survey);

bool HasErrors(const std::vector<HelpFileProblem>& problems);

// "error: ..." and "note: ..." lines, each ended by LF.
std::string RenderProblems(const std::vector<HelpFileProblem>& problems);

}  // namespace kolt

#endif  // KOLT_DUMP_HELP_FILE_CHECK_H_
