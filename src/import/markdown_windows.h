// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_MARKDOWN_WINDOWS_H_
#define KOLT_IMPORT_MARKDOWN_WINDOWS_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/markdown_tree.h"

namespace kolt {

// A stretch of a document that holds whole topics, and which the parser
// reads alone: its bytes, and the line its first byte stands on.
struct MarkdownWindow {
  std::size_t Begin = 0;
  std::size_t End = 0;
  int FirstLine = 1;
};

// How the first pass cut a document.
struct WindowedDocument {
  std::vector<MarkdownWindow> Windows;
  // Every link reference definition, each label once (the first one
  // counts, as in a document read whole).
  std::vector<LinkDefinition> Definitions;
  // A document of one window keeps its tree for the second pass.
  std::optional<MarkdownTree> Whole;
};

// Is called (if set) with a window's tree, the number of lines before the window
// (to add to the tree's lines), and how many of the tree's top-level
// blocks are the window's (the rest are read again with the next one).
using WindowVisit =
    std::function<void(const MarkdownTree& tree, int linesBefore, std::size_t blocks)>;

// Reads a document a window at a time, so that the parser's tree never
// holds more than a few topics: a window of at least `windowBytes` ends before a heading of level
// `headingLevel` or less that starts a block of the document itself, the
// last one in the text parsed, and the next window starts at it. Before
// that heading every block is closed, so the parser reads the text before
// it as it would in the whole document; only link reference definitions
// reach across, and the second pass gives each window all of them.
// The first window holds at least `firstBlocks` blocks.
WindowedDocument ReadInWindows(std::string_view text, std::size_t windowBytes, int headingLevel,
                               std::size_t firstBlocks, const WindowVisit& visit);

// The second pass: a window parsed again, with the document's definitions
// before it.
class WindowParser {
 public:
  WindowParser(std::string_view text, WindowedDocument& document);

  // The window's tree, kept until the next Parse, and the lines to add to
  // its lines.
  const MarkdownTree& Parse(std::size_t window, int& linesBefore);

 private:
  std::string_view text_;
  WindowedDocument& document_;
  std::optional<MarkdownTree> tree_;
  std::string definitions_;  // as text, one a line, ended by an empty line
  int definitionLines_ = 0;
};

}  // namespace kolt

#endif  // KOLT_IMPORT_MARKDOWN_WINDOWS_H_
