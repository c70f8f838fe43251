// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_BLOCK_LAYOUT_H_
#define KOLT_IMPORT_BLOCK_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

#include "import/import_model.h"
#include "import/markdown_tree.h"
#include "import/text_runs.h"

namespace kolt {

// How many columns a terminal gives UTF-8 text.
int DisplayWidth(std::string_view text);
int DisplayWidth(const TextRun& run);

// A run cut at its blanks into words; a cross-reference never breaks, and
// text that touches it is part of its word.
std::vector<TextRun> SplitWords(const TextRun& run);
// Words filled into lines of at most `width` columns (a longer word gets a
// line of its own); a hard break starts a new line.
std::vector<TextRun> WrapRun(const TextRun& run, int width);

// Lists and quotes nested deeper than this are left out, with a warning.
inline constexpr int kDeepestNesting = 32;

// Lists, quotes, tables, code and headings laid out as a terminal reader
// expects them, as lines of text for an unwrapped paragraph.
class BlockLayout {
 public:
  BlockLayout(InlineRenderer& inlines, int width, std::vector<ImportMessage>& warnings)
      : inlines_(inlines), width_(width), warnings_(warnings) {}

  // The block's lines: the first starts with `first`, the others with `rest`.
  void Lay(cmark_node* block, const std::string& first, const std::string& rest,
           std::vector<TextRun>& lines);
  // A heading as its text and a line under it.
  void LayHeading(cmark_node* heading, int level, const std::string& prefix,
                  std::vector<TextRun>& lines);

 private:
  void LayChildren(cmark_node* container, const std::string& first, const std::string& rest,
                   bool loose, std::vector<TextRun>& lines);
  void LayParagraph(const TextRun& run, const std::string& first, const std::string& rest,
                    std::vector<TextRun>& lines);
  void LayList(cmark_node* list, const std::string& first, const std::string& rest,
               std::vector<TextRun>& lines);
  void LayTable(cmark_node* table, const std::string& prefix, std::vector<TextRun>& lines);
  void LayCode(cmark_node* code, const std::string& prefix, std::vector<TextRun>& lines);

  InlineRenderer& inlines_;
  int width_;
  int depth_ = 0;  // containers laid out around the current block
  bool warnedDeep_ = false;
  std::vector<ImportMessage>& warnings_;
};

// The lines of a code block's text, without the last line end.
std::vector<std::string_view> CodeLines(std::string_view literal);

}  // namespace kolt

#endif  // KOLT_IMPORT_BLOCK_LAYOUT_H_
