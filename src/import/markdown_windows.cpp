// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/markdown_windows.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace kolt {
namespace {

// The byte after the line end at or after `at` (the parser ends lines at
// LF, CR LF and CR).
std::size_t AfterLineEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
  if (at < text.size() && text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
  return std::min(at + 1, text.size());
}

// Where the line `lines` lines after the one at `from` starts.
std::size_t LinesOn(std::string_view text, std::size_t from, int lines) {
  for (; lines > 0 && from < text.size(); --lines) from = AfterLineEnd(text, from);
  return from;
}

bool StartsWithHtml(cmark_node* block) {
  cmark_node_type type = cmark_node_get_type(block);
  if (type == CMARK_NODE_HTML_BLOCK) return true;
  cmark_node* first = cmark_node_first_child(block);
  return type == CMARK_NODE_PARAGRAPH && first != nullptr &&
         cmark_node_get_type(first) == CMARK_NODE_HTML_INLINE;
}

// The top-level block the next window starts at: the last heading that
// starts a topic, with at least `before` blocks before it, and not right
// after HTML (a kolt comment or an anchor belongs to the heading after it).
std::optional<std::size_t> CutAt(cmark_node* root, int headingLevel, std::size_t before) {
  std::optional<std::size_t> cut;
  std::size_t index = 0;
  cmark_node* previous = nullptr;
  for (cmark_node* block = cmark_node_first_child(root); block != nullptr;
       previous = block, block = cmark_node_next(block), ++index) {
    if (index >= before && cmark_node_get_type(block) == CMARK_NODE_HEADING &&
        cmark_node_get_heading_level(block) <= headingLevel && !StartsWithHtml(previous)) {
      cut = index;
    }
  }
  return cut;
}

class DefinitionSet {
 public:
  explicit DefinitionSet(std::vector<LinkDefinition>& kept) : kept_(kept) {}

  void Add(std::vector<LinkDefinition>& found) {
    for (LinkDefinition& definition : found) {
      if (labels_.insert(definition.Label).second) kept_.push_back(std::move(definition));
    }
    found.clear();
  }

 private:
  std::vector<LinkDefinition>& kept_;
  std::unordered_set<std::string> labels_;
};

// A definition's address as the text of one: in angle brackets, where the
// parser decodes character references first and then backslashes.
void AppendDefinition(std::string& out, const LinkDefinition& definition) {
  out += '[';
  out += definition.Label;
  out += "]: <";
  for (char c : definition.Url) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
      continue;
    }
    if (byte < 0x80 && std::ispunct(byte) != 0) out += '\\';
    out += c;
  }
  out += ">\n";
}

}  // namespace

WindowedDocument ReadInWindows(std::string_view text, std::size_t windowBytes, int headingLevel,
                               std::size_t firstBlocks, const WindowVisit& visit) {
  WindowedDocument document;
  DefinitionSet definitions(document.Definitions);
  std::vector<LinkDefinition> found;
  std::size_t begin = 0;
  int line = 1;
  std::size_t before = firstBlocks;
  for (std::size_t size = windowBytes; begin < text.size() || document.Windows.empty();) {
    std::size_t end = begin + size >= text.size() ? text.size() : AfterLineEnd(text, begin + size);
    MarkdownTree tree(text.substr(begin, end - begin), &found);
    definitions.Add(found);
    std::optional<std::size_t> cut;
    if (end < text.size()) cut = CutAt(tree.Root(), headingLevel, std::max<std::size_t>(before, 1));
    if (end < text.size() && !cut) {
      size *= 2;  // a topic longer than the window
      continue;
    }
    std::size_t blocks = 0;
    for (cmark_node* block = cmark_node_first_child(tree.Root());
         block != nullptr && (!cut || blocks < *cut); block = cmark_node_next(block)) {
      ++blocks;
    }
    if (visit) visit(tree, line - 1, blocks);
    if (!cut) {
      document.Windows.push_back({begin, end, line});
      if (document.Windows.size() == 1) document.Whole.emplace(std::move(tree));
      break;
    }
    cmark_node* at = cmark_node_first_child(tree.Root());
    for (std::size_t i = 0; i < *cut; ++i) at = cmark_node_next(at);
    int cutLine = cmark_node_get_start_line(at);
    std::size_t cutByte = LinesOn(text, begin, cutLine - 1);
    document.Windows.push_back({begin, cutByte, line});
    begin = cutByte;
    line += cutLine - 1;
    before = 1;
    size = windowBytes;
  }
  return document;
}

WindowParser::WindowParser(std::string_view text, WindowedDocument& document)
    : text_(text), document_(document) {
  if (document_.Windows.size() < 2 || document_.Definitions.empty()) return;
  for (const LinkDefinition& definition : document_.Definitions) {
    AppendDefinition(definitions_, definition);
  }
  definitions_ += '\n';
  definitionLines_ = static_cast<int>(std::count(definitions_.begin(), definitions_.end(), '\n'));
}

const MarkdownTree& WindowParser::Parse(std::size_t window, int& linesBefore) {
  const MarkdownWindow& at = document_.Windows[window];
  if (document_.Whole) {
    linesBefore = 0;
    return *document_.Whole;
  }
  linesBefore = at.FirstLine - 1 - definitionLines_;
  std::string_view own = text_.substr(at.Begin, at.End - at.Begin);
  tree_.reset();
  if (definitions_.empty()) return tree_.emplace(own);
  std::string withDefinitions = definitions_;
  withDefinitions += own;
  return tree_.emplace(withDefinitions);
}

}  // namespace kolt
