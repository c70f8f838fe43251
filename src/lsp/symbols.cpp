// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The topics of one source with their names, and the names of every open
// source that match a query.

#include <cctype>

#include "lsp/features.h"

namespace kolt::lsp {
namespace {

// Builds the JSON answers to the protocol's two symbol requests from the outlines of the analysed
// sources. DocumentSymbols gives a tree for one source, with each topic as a module and its names
// as constants beneath it, while WorkspaceSymbols gives a flat list over the views, filtered by
// the query. Both use JoinedNames to label a topic, and both leave the conversion of spans to the
// SourceView. The kind numbers are values of the protocol's SymbolKind.
constexpr int kSymbolKindModule = 2;
constexpr int kSymbolKindConstant = 14;

// A topic with the names "Intro" and "Start" gives "Intro, Start"; one without names gives an
// empty string.
std::string JoinedNames(const check::OutlineTopic& topic) {
  std::string joined;
  for (const check::OutlineName& name : topic.Names) {
    if (!joined.empty()) joined += ", ";
    joined += name.Name;
  }
  return joined;
}

// Tries each start in turn and stops comparing at the first difference. An empty part matches
// every text, so an empty query lists all names.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; same && i < part.size(); ++i) {
      // toupper is undefined for negative values, which a plain char holding a non-ASCII byte may
      // have; hence the casts.
      same = std::toupper(static_cast<unsigned char>(text[at + i])) ==
             std::toupper(static_cast<unsigned char>(part[i]));
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

Json DocumentSymbols(const SourceView& view) {
  Json symbols = Json::array();
  for (const check::OutlineTopic& topic : view.Analysis().Outline.Topics) {
    // The header is dereferenced below, and a topic without names would have an empty label.
    if (!topic.Header || topic.Names.empty()) continue;
    Json children = Json::array();
    for (const check::OutlineName& name : topic.Names) {
      children.push_back({{"name", name.Name},
                          {"detail", ContextNumberText(name.ContextNumber)},
                          {"kind", kSymbolKindConstant},
                          {"range", view.Range(name.Span)},
                          {"selectionRange", view.Range(name.Span)}});
    }
    // Runs from the start of the header to the end of the topic, because the protocol wants the
    // selection range, here the header, to lie inside the full range.
    check::SourceSpan whole{topic.Header->Begin, topic.End};
    symbols.push_back({{"name", JoinedNames(topic)},
                       {"kind", kSymbolKindModule},
                       {"range", view.Range(whole)},
                       {"selectionRange", view.Range(*topic.Header)},
                       {"children", std::move(children)}});
  }
  return symbols;
}

Json WorkspaceSymbols(const std::vector<SourceView>& views, const Json& params) {
  std::string query = StringMember(params, "query");
  Json symbols = Json::array();
  for (const SourceView& view : views) {
    for (const check::OutlineTopic& topic : view.Analysis().Outline.Topics) {
      for (const check::OutlineName& name : topic.Names) {
        // Unlike the document tree, this does not ask for a header: a matching name is enough.
        if (!ContainsIgnoringCase(name.Name, query)) continue;
        symbols.push_back({{"name", name.Name},
                           {"kind", kSymbolKindConstant},
                           {"location", view.Location(name.Span)},
                           {"containerName", JoinedNames(topic)}});
      }
    }
  }
  return symbols;
}

}  // namespace kolt::lsp
