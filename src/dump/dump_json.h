#ifndef KOLT_DUMP_DUMP_JSON_H_
#define KOLT_DUMP_DUMP_JSON_H_

#include <optional>
#include <string>
#include <string_view>

#include "dump/help_file_survey.h"

namespace kolt {

// The dump as one JSON document, for scripts:
//
//   fileSize, sizeField, indexPosition, indexCapacity
//   slots: [{contextNumber, hex, position, record}]   record: 1-based, or null
//   topics: [{record, position, size, contextNumbers: [..],
//             paragraphs: [{wrapped, size, text}],
//             crossReferences: [{number, value, offset, length, shown,
//                                target, record}]}]
//   damage: null, or {position, text} where the walk of the records stopped
//
// A cross-reference's "shown" is its shown text, or null when it lies
// outside the topic's text; "target" is "topic", "unresolved" (0xFFFF),
// "not in index" or "no record". Texts are the stored bytes: UTF-8
// characters as they are, any other byte of 0x80 and above as its code page
// 437 character (see JsonString), so that the document is always valid JSON.
std::string RenderDumpJson(const HelpFileSurvey& survey);

// The document for a file whose header or index is damaged: only "damage".
std::string RenderDamageJson(const std::string& text);

// The document for a run that dumps nothing: {"error": {"file", "text"}},
// file null when the command line was wrong.
std::string RenderErrorJson(std::optional<std::string_view> file, std::string_view text);

}  // namespace kolt

#endif  // KOLT_DUMP_DUMP_JSON_H_
