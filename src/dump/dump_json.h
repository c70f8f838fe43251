// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DUMP_DUMP_JSON_H_
#define KOLT_DUMP_DUMP_JSON_H_

#include <optional>
#include <string>
#include <string_view>

#include "common/json_writer.h"
#include "helpformat/help_file_survey.h"
#include "platform/console.h"

namespace kolt {

// The dump as one JSON document, for scripts:
//
//   fileSize, sizeField, indexPosition, indexCapacity
//   slots: [{contextNumber, hex, position, record}]   record: 1-based, or null
//   topics: [{record, position, size, contextNumbers: [..],
//             paragraphs: [{wrapped, size, text, textHex?}],
//             crossReferences: [{number, value, offset, length, shown,
//                                shownHex?, target, record}]}]
//   damage: null, or {position, text} where the walk of the records stopped
//
// A cross-reference's "shown" is its shown text, or null when it lies
// outside the topic's text; "target" is "topic", "unresolved" (0xFFFF),
// "not in index" or "no record". Texts are the stored bytes: UTF-8
// characters as they are, any other byte of 0x80 and above as its code page
// 437 character (see JsonString), so that the document is always valid JSON;
// where that is not UTF-8 the bytes follow in hexadecimal as textHex or
// shownHex. docs/kolt-dump.schema.json is the schema of the document.
//
// Written as the topics are walked: Head, Topic for each topic record in
// file order, then Tail. The document goes to `out` in pieces of at least
// kPieceSize (the last excepted), its buffer reused from piece to piece.
class JsonDump {
 public:
  static constexpr std::size_t kPieceSize = 64 * 1024;

  void Head(const HelpFileSurvey& survey, Console& out);
  void Topic(const HelpFileSurvey& survey, const SurveyedTopic& topic, Console& out);
  void Tail(const HelpFileSurvey& survey, Console& out);
  // Writes out what is written and not handed on yet.
  void Flush(Console& out);

 private:
  // Hands on what is written once it makes a piece.
  void WriteOutPiece(Console& out);

  JsonWriter json_;
};

// The document for a file whose header or index is damaged: only "damage".
std::string RenderDamageJson(const std::string& text);

// The document for a run that dumps nothing: {"error": {"file", "text"}},
// file null when the command line was wrong.
std::string RenderErrorJson(std::optional<std::string_view> file, std::string_view text);

}  // namespace kolt

#endif  // KOLT_DUMP_DUMP_JSON_H_
