// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_MARKDOWN_TREE_H_
#define KOLT_IMPORT_MARKDOWN_TREE_H_

#include <cmark-gfm.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kolt {

// A link reference definition ("[label]: address"), its label as the
// parser compares labels (case folded, blanks collapsed).
struct LinkDefinition {
  std::string Label;
  std::string Url;
};

// The parse tree of one Markdown document, CommonMark with the GitHub
// tables and strikethrough, freed with the tree.
class MarkdownTree {
 public:
  // With `definitions`, the link reference definitions the text holds are
  // added to it in the order they stand in.
  explicit MarkdownTree(std::string_view text, std::vector<LinkDefinition>* definitions = nullptr);

  cmark_node* Root() const { return root_.get(); }

 private:
  struct Free {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
  };
  std::unique_ptr<cmark_node, Free> root_;
};

// The children of a node, in order.
std::vector<cmark_node*> ChildrenOf(cmark_node* node);

// The extensions' node types are known by name: "table", "table_row",
// "table_cell", "strikethrough".
bool IsNodeNamed(cmark_node* node, std::string_view name);

std::string_view LiteralOf(cmark_node* node);
std::string_view UrlOf(cmark_node* node);

// Whether a link's address names its scheme ("https:", "mailto:"), and so
// leads out of the imported files.
bool HasUrlScheme(std::string_view url);

// The first line of a node, or of the nearest node around it that knows its
// line (inline nodes often do not).
int LineOf(cmark_node* node);

// The text a node shows, all markup dropped, breaks as blanks.
std::string PlainTextOf(cmark_node* node);

}  // namespace kolt

#endif  // KOLT_IMPORT_MARKDOWN_TREE_H_
