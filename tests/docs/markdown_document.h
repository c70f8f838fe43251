// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_DOCS_MARKDOWN_DOCUMENT_H_
#define KOLT_TESTS_DOCS_MARKDOWN_DOCUMENT_H_

// Just enough of a Markdown reader for the document tests: sections by
// heading, fenced blocks with the line that introduces them, table cells,
// code spans, and hexadecimal byte lists.

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace kolt::testing::docs {

// A document of the source tree, such as "docs/help-file-format.md".
inline std::string ReadSourceFile(std::string_view relativePath) {
  return ReadFileBytes(std::string(KOLT_SOURCE_ROOT) + "/" + std::string(relativePath));
}

inline std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

inline std::string Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

inline bool IsHeading(std::string_view line) {
  return line.starts_with("# ") || line.starts_with("## ") || line.starts_with("### ");
}

// The lines under the heading whose text is `title`, at whatever level, up
// to the next heading of the same or a higher level; empty when there is no
// such heading. A line in a fenced block is never a heading.
inline std::string Section(std::string_view document, std::string_view title) {
  std::string text;
  std::size_t level = 0;
  bool inFence = false;
  for (const std::string& line : SplitLines(document)) {
    if (line.starts_with("```")) inFence = !inFence;
    std::size_t hashes = line.find_first_not_of('#');
    bool heading = !inFence && IsHeading(line);
    if (level != 0 && heading && hashes <= level) break;
    if (level != 0) text += line + "\n";
    if (level == 0 && heading && std::string_view(line).substr(hashes + 1) == title) {
      level = hashes;
    }
  }
  return text;
}

struct FencedBlock {
  std::string Language;    // what follows the opening ```
  std::string Body;        // the lines between the fences, each ended by \n
  std::string LineBefore;  // the last non-blank line above the block
};

inline std::vector<FencedBlock> FencedBlocks(std::string_view text) {
  std::vector<FencedBlock> blocks;
  std::optional<FencedBlock> open;
  std::string lastTextLine;
  for (const std::string& line : SplitLines(text)) {
    if (line.starts_with("```")) {
      if (open) {
        blocks.push_back(*open);
        open.reset();
      } else {
        open = FencedBlock{line.substr(3), "", lastTextLine};
      }
    } else if (open) {
      open->Body += line + "\n";
    } else if (!Trim(line).empty()) {
      lastTextLine = line;
    }
  }
  return blocks;
}

inline std::vector<FencedBlock> FencedBlocks(std::string_view text, std::string_view language) {
  std::vector<FencedBlock> chosen;
  for (FencedBlock& block : FencedBlocks(text)) {
    if (block.Language == language) chosen.push_back(std::move(block));
  }
  return chosen;
}

using TableRow = std::vector<std::string>;

// The body rows of every table in the text, one list a table: the heading
// row and the |---| row are left out, and the cells are trimmed.
inline std::vector<std::vector<TableRow>> Tables(std::string_view text) {
  std::vector<std::vector<TableRow>> tables;
  bool inTable = false;
  bool headingRowSeen = false;
  for (const std::string& line : SplitLines(text)) {
    if (!line.starts_with("|")) {
      inTable = false;
      continue;
    }
    if (!inTable) {
      tables.emplace_back();
      inTable = true;
      headingRowSeen = false;
    }
    if (!headingRowSeen || line.starts_with("|---")) {
      headingRowSeen = true;
      continue;
    }
    TableRow cells;
    std::string_view rest = std::string_view(line).substr(1);
    for (std::size_t bar; (bar = rest.find('|')) != std::string_view::npos;) {
      cells.push_back(Trim(rest.substr(0, bar)));
      rest.remove_prefix(bar + 1);
    }
    tables.back().push_back(std::move(cells));
  }
  return tables;
}

// The texts inside the `code spans` of a piece of Markdown, in order.
inline std::vector<std::string> CodeSpans(std::string_view text) {
  std::vector<std::string> spans;
  for (std::size_t open; (open = text.find('`')) != std::string_view::npos;) {
    std::size_t close = text.find('`', open + 1);
    if (close == std::string_view::npos) break;
    spans.emplace_back(text.substr(open + 1, close - open - 1));
    text.remove_prefix(close + 1);
  }
  return spans;
}

// "46 42 48 46" as its bytes; none when anything but blanks, line breaks and
// pairs of hexadecimal digits stands in the text. Not named HexBytes: the help
// format tests have one, and two inline functions of one name are one function.
inline std::optional<std::string> ParseHexBlock(std::string_view text) {
  std::string bytes;
  std::size_t at = 0;
  while (at < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view pair = text.substr(at, end - at);
    if (pair.size() != 2 || !std::isxdigit(static_cast<unsigned char>(pair[0])) ||
        !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
      return std::nullopt;
    }
    bytes += static_cast<char>(std::stoi(std::string(pair), nullptr, 16));
    at = end;
  }
  return bytes;
}

}  // namespace kolt::testing::docs

#endif  // KOLT_TESTS_DOCS_MARKDOWN_DOCUMENT_H_
