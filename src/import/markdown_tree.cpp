// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/markdown_tree.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
// The parser's own structures, which Debian's libcmark-gfm-dev installs
// from the same build: its public interface cannot list a document's link
// reference definitions, which a document read in parts needs.
#include <cmark-gfm/parser.h>
#include <cmark-gfm/references.h>

#include <algorithm>
#include <new>

namespace kolt {
namespace {

// Parses Markdown with cmark-gfm and reads the nodes of the tree. The MarkdownTree constructor
// does the whole parse and keeps the root; when definitions are asked for, it attaches an
// extension made for that one parse, whose post-processing step copies them from the parser's map
// to the caller's vector. The other functions take nodes of a tree, and the nodes and string views
// they return are valid only while it lives. An extension the library does not find is left out
// without an error.
void Attach(cmark_parser* parser, const char* name) {
  if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
    cmark_parser_attach_syntax_extension(parser, extension);
  }
}

// Runs when the parser has read the inlines and before it forgets the
// definitions: copies them out, oldest first.
cmark_node* CopyDefinitions(cmark_syntax_extension* extension, cmark_parser* parser, cmark_node*) {
  // The caller's vector, stored as the extension's private data by the MarkdownTree constructor.
  auto* definitions =
      static_cast<std::vector<LinkDefinition>*>(cmark_syntax_extension_get_private(extension));
  std::vector<std::pair<unsigned, LinkDefinition>> found;
  for (cmark_map_entry* entry = parser->refmap->refs; entry != nullptr; entry = entry->next) {
    // The map entry is the first member of a cmark_reference, so a pointer to one serves for the
    // other.
    const auto* reference = reinterpret_cast<const cmark_reference*>(entry);
    found.push_back({entry->age,
                     {reinterpret_cast<const char*>(entry->label),
                      std::string(reinterpret_cast<const char*>(reference->url.data),
                                  static_cast<std::size_t>(reference->url.len))}});
  }
  // The map's list is not in document order, but age is. For a label defined twice the earlier
  // definition comes first, which is what DefinitionSet relies on to keep the right one.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [age, definition] : found) definitions->push_back(std::move(definition));
  // Null tells cmark to keep the tree as it is.
  return nullptr;
}

struct FreeExtension {
  void operator()(cmark_syntax_extension* extension) const {
    cmark_syntax_extension_free(cmark_get_default_mem_allocator(), extension);
  }
};

}  // namespace

MarkdownTree::MarkdownTree(std::string_view text, std::vector<LinkDefinition>* definitions) {
  cmark_gfm_core_extensions_ensure_registered();
  std::unique_ptr<cmark_syntax_extension, FreeExtension> copier;
  if (definitions != nullptr) {
    copier.reset(cmark_syntax_extension_new("kolt-definitions"));
    if (!copier) throw std::bad_alloc();
    // No free function is given, since the vector stays the caller's.
    cmark_syntax_extension_set_private(copier.get(), definitions, nullptr);
    cmark_syntax_extension_set_postprocess_func(copier.get(), CopyDefinitions);
  }
  // Freed before the extension it holds.
  std::unique_ptr<cmark_parser, void (*)(cmark_parser*)> parser(
      cmark_parser_new(CMARK_OPT_DEFAULT | CMARK_OPT_UNSAFE), cmark_parser_free);
  if (!parser) throw std::bad_alloc();
  Attach(parser.get(), "table");
  Attach(parser.get(), "strikethrough");
  if (copier) cmark_parser_attach_syntax_extension(parser.get(), copier.get());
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

// The colon must come before the first '/', '?' or '#': "mailto:a" has a scheme, "a/b:c" has none,
// as its slash is at 1 and its colon at 3. With none of the three, find_first_of gives npos, which
// is greater than the colon's place.
bool HasUrlScheme(std::string_view url) {
  std::size_t colon = url.find(':');
  return colon != std::string_view::npos && url.find_first_of("/?#") > colon;
}

// Climbs through the parents until one has a line above 0; the result is 0 when none has.
int LineOf(cmark_node* node) {
  for (; node != nullptr; node = cmark_node_parent(node)) {
    if (int line = cmark_node_get_start_line(node); line > 0) return line;
  }
  return 0;
}

std::string PlainTextOf(cmark_node* node) {
  // Iterated, not recursive: nesting is as deep as the input makes it.
  std::string out;
  std::unique_ptr<cmark_iter, void (*)(cmark_iter*)> walk(cmark_iter_new(node), cmark_iter_free);
  for (cmark_event_type event = cmark_iter_next(walk.get()); event != CMARK_EVENT_DONE;
       event = cmark_iter_next(walk.get())) {
    // Containers come up twice, on entering and on leaving; counting the entries alone takes each
    // node once.
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* at = cmark_iter_get_node(walk.get());
    cmark_node_type type = cmark_node_get_type(at);
    // Other nodes add nothing themselves, so raw HTML vanishes and "Use **kolt**" gives "Use
    // kolt".
    if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) out += LiteralOf(at);
    if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) out += ' ';
  }
  return out;
}

}  // namespace kolt
