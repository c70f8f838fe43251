// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DUMP_DUMP_TEXT_H_
#define KOLT_DUMP_DUMP_TEXT_H_

#include <string>

#include "helpformat/help_file_survey.h"

namespace kolt {

// The readable dump, in the pieces it is written in: the head (the header
// and the used index slots with the topic record each points at), each
// topic record in file order with its context numbers, its paragraphs (text
// drawn as RenderMarkedParagraphs draws it, each line after "    | ") and
// its cross-references, and the tail (the damage, if any). Lines end with
// LF; the same file always gives the same bytes.
std::string RenderDumpHead(const HelpFileSurvey& survey);
std::string RenderDumpTopic(const HelpFileSurvey& survey, const SurveyedTopic& topic);
std::string RenderDumpTail(const HelpFileSurvey& survey);

}  // namespace kolt

#endif  // KOLT_DUMP_DUMP_TEXT_H_
