#ifndef KOLT_DUMP_DUMP_TEXT_H_
#define KOLT_DUMP_DUMP_TEXT_H_

#include <string>

#include "dump/help_file_survey.h"

namespace kolt {

// The readable dump: the header, the used index slots with the topic record
// each points at, and every topic record in file order with its context
// numbers, its paragraphs (text drawn as RenderMarkedParagraphs draws it,
// each line after "    | ") and its cross-references. Lines end with LF;
// the same survey always gives the same bytes.
std::string RenderDumpText(const HelpFileSurvey& survey);

}  // namespace kolt

#endif  // KOLT_DUMP_DUMP_TEXT_H_
