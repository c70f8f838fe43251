// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_FILE_VERDICT_H_
#define KOLT_HELPFORMAT_HELP_FILE_VERDICT_H_

#include <optional>

#include "common/status.h"
#include "helpformat/help_file_survey.h"
#include "helpformat/topic_view.h"

namespace kolt {

// The one verdict on whether a help file is damaged, that the dump tool in
// every mode and the viewer share: damaged is what no writer produces. A
// cross-reference to the placeholder 0xFFFF is not damage (kolt writes it
// for a name that is never defined, and warns); everything below is.

// What the survey shows: damage that stopped the walk, a size field other
// than the file's length less 8, or an index slot that points at no topic
// record. The first of these, as the Status to report.
std::optional<Status> JudgeSurvey(const HelpFileSurvey& survey);

// What one topic record shows: a cross-reference to a context number that
// no slot holds, or one that does not lie inside the topic's text.
std::optional<Status> JudgeTopic(const HelpFileSurvey& survey, const TopicView& topic);

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_FILE_VERDICT_H_
