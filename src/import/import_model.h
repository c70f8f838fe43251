// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_IMPORT_MODEL_H_
#define KOLT_IMPORT_IMPORT_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolt {

// One Markdown document to import: the name it was given by and its text,
// already UTF-8.
struct MarkdownFile {
  std::string Name;
  std::string Text;
};

struct ImportOptions {
  int HeadingLevel = 2;  // a heading of this level or less starts a topic
  int Width = 78;        // what lists, quotes and tables are laid out for
  bool Preamble = true;  // the text before the first heading is a topic
  // How much of a document the parser reads at a time: a window holds
  // whole topics, at least this much text unless the document ends.
  std::size_t WindowBytes = std::size_t{1} << 18;
  // Context numbers by topic name, upper-cased as kolt compares names; all
  // of them are kept for their names, used or not.
  std::map<std::string, std::uint16_t> Numbers;
};

// A warning or an error, at a line of a Markdown file (0: the file as a
// whole).
struct ImportMessage {
  std::string File;
  int Line = 0;
  std::string Text;
};

struct ImportResult {
  std::string Source;  // the help source, lines ended by CR LF
  std::vector<ImportMessage> Warnings;
  std::optional<ImportMessage> Error;  // set: nothing is to be written
  std::size_t TopicCount = 0;
};

// A piece of a line of help text: text, or a cross-reference's shown text
// with the name of its target topic.
struct TextPiece {
  std::string Text;
  std::optional<std::string> Target;
};
using TextRun = std::vector<TextPiece>;

// The longest topic name the import makes: 40 bytes of a heading's words,
// "Topic_" before a leading digit, and "_" and a number after a name taken.
inline constexpr std::size_t kLongestMadeWords = 40;
inline constexpr std::size_t kLongestTopicName = kLongestMadeWords + 6 + 6;

// What a hard line break is in a run of a paragraph: the paragraph goes on
// as a new one.
inline constexpr char kHardBreak = '\n';
inline constexpr std::string_view kHardBreakText{&kHardBreak, 1};

}  // namespace kolt

#endif  // KOLT_IMPORT_IMPORT_MODEL_H_
