// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_SOURCE_TEXT_H_
#define KOLT_IMPORT_SOURCE_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "import/import_model.h"

namespace kolt {

// Text with each run of white space (a no-break space included) as one
// blank, and none at either end.
std::string CollapseWhiteSpace(std::string_view text);
// Whether the text holds more than white space (a no-break space is white).
bool HasNonWhiteSpace(std::string_view text);

// Text, a brace or a cross-reference of help text as source bytes, with
// the bytes of text it compiles into.
struct SourceChunk {
  std::string Source;
  std::size_t Compiled = 0;
  bool IsMark = false;
  // Plain text, whole characters, no brace: may be cut between characters.
  bool Breakable = false;
};

// Text as source that kolt reads back as the same text: a "{" is doubled
// (the byte after a doubled one is never read as a mark, so a second "{"
// there stays single), and a cross-reference becomes a mark "{Text}" or
// "{Text:Name}". A mark cannot show a ":" or "}" or start with "{": its text
// is cut before them, or it is plain text.
std::vector<SourceChunk> EscapeRun(const TextRun& run);

// Writes the help source of the topics, one after another, as kolt reads
// it: header lines, wrapped paragraphs filled into lines of at most 253
// bytes, unwrapped paragraphs line by line, an empty line between them.
class HelpSourceWriter {
 public:
  HelpSourceWriter(std::string& out, std::vector<ImportMessage>& warnings)
      : out_(out), warnings_(warnings) {}

  void Comment(std::string_view text);
  void StartTopic(std::string_view name, std::uint16_t number, int line);
  // kRejected with the error's text when a word does not fit a line.
  Status Wrapped(const TextRun& run, int line);
  void Unwrapped(const std::vector<TextRun>& lines, int line);

 private:
  void Line(std::string_view text);
  void WriteUnwrappedLine(std::vector<SourceChunk>& chunks, int line);
  void Gap();
  // A mark past what a topic can point into becomes plain text.
  TextRun Linkable(const TextRun& run, int line);
  void Account(std::size_t compiled, std::size_t marks, int line);

  std::string& out_;
  std::vector<ImportMessage>& warnings_;
  std::string topicName_;
  bool topicHasText_ = false;
  std::size_t topicText_ = 0;  // bytes of text in the topic so far
  std::size_t topicMarks_ = 0;
  std::size_t paragraphText_ = 0;  // in the paragraph being written
  bool warnedMarks_ = false;
  bool warnedSplit_ = false;  // in the block being written
};

}  // namespace kolt

#endif  // KOLT_IMPORT_SOURCE_TEXT_H_
