// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/markdown_tree.h"

#include <cmark-gfm-core-extensions.h>

#include <new>

namespace kolt {
namespace {

void Attach(cmark_parser* parser, const char* name) {
  if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
    cmark_parser_attach_syntax_extension(parser, extension);
  }
}

void AppendPlainText(cmark_node* node, std::string& out) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_TEXT:
    case CMARK_NODE_CODE:
      out += LiteralOf(node);
      return;
    case CMARK_NODE_SOFTBREAK:
    case CMARK_NODE_LINEBREAK:
      out += ' ';
      return;
    case CMARK_NODE_HTML_INLINE:
      return;
    default:
      break;
  }
  for (cmark_node* child : ChildrenOf(node)) AppendPlainText(child, out);
}

}  // namespace

MarkdownTree::MarkdownTree(std::string_view text) {
  cmark_gfm_core_extensions_ensure_registered();
  std::unique_ptr<cmark_parser, void (*)(cmark_parser*)> parser(
      cmark_parser_new(CMARK_OPT_DEFAULT | CMARK_OPT_UNSAFE), cmark_parser_free);
  if (!parser) throw std::bad_alloc();
  Attach(parser.get(), "table");
  Attach(parser.get(), "strikethrough");
  cmark_parser_feed(parser.get(), text.data(), text.size());
  root_.reset(cmark_parser_finish(parser.get()));
  if (!root_) throw std::bad_alloc();
}

std::vector<cmark_node*> ChildrenOf(cmark_node* node) {
  std::vector<cmark_node*> children;
  for (cmark_node* child = cmark_node_first_child(node); child != nullptr;
       child = cmark_node_next(child)) {
    children.push_back(child);
  }
  return children;
}

bool IsNodeNamed(cmark_node* node, std::string_view name) {
  const char* type = cmark_node_get_type_string(node);
  return type != nullptr && name == type;
}

std::string_view LiteralOf(cmark_node* node) {
  const char* literal = cmark_node_get_literal(node);
  return literal != nullptr ? std::string_view(literal) : std::string_view();
}

std::string_view UrlOf(cmark_node* node) {
  const char* url = cmark_node_get_url(node);
  return url != nullptr ? std::string_view(url) : std::string_view();
}

int LineOf(cmark_node* node) {
  for (; node != nullptr; node = cmark_node_parent(node)) {
    if (int line = cmark_node_get_start_line(node); line > 0) return line;
  }
  return 0;
}

std::string PlainTextOf(cmark_node* node) {
  std::string out;
  AppendPlainText(node, out);
  return out;
}

}  // namespace kolt
