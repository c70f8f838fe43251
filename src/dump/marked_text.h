// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DUMP_MARKED_TEXT_H_
#define KOLT_DUMP_MARKED_TEXT_H_

#include <string>
#include <vector>

#include "helpformat/help_file_survey.h"
#include "helpformat/topic_view.h"

namespace kolt {

// A topic's paragraphs made readable, one string per paragraph, with every
// cross-reference that lies inside the text drawn in place:
//
//   [shown text](#4)            leads to context number 4
//   [shown text](#7: unresolved) a number that is not in the index
//   [shown text](unresolved)    the placeholder 0xFFFF
//
// CR becomes a line end ("\n"), 0xFF a blank, and "\", "[" and "]" are
// written "\\", "\[" and "\]" so that they are never taken for a mark. Bytes
// of 0x80 and above that form UTF-8 characters stay as they are; every other
// byte below 0x20, 0x7F and any byte of 0x80 and above that is not part of a
// UTF-8 character is written \xNN (capital hex digits).
std::vector<std::string> RenderMarkedParagraphs(const HelpFileSurvey& survey,
                                                const TopicView& topic);

}  // namespace kolt

#endif  // KOLT_DUMP_MARKED_TEXT_H_
