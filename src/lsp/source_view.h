// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_SOURCE_VIEW_H_
#define KOLT_LSP_SOURCE_VIEW_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/source_analysis.h"
#include "lsp/document_store.h"
#include "lsp/json_rpc.h"

namespace kolt::lsp {

// What stands at a place of the source: a topic name in a header, or a
// cross-reference mark; at most one of them.
struct SourceItem {
  const check::OutlineName* Name = nullptr;
  const check::OutlineMark* Mark = nullptr;

  bool Found() const { return Name != nullptr || Mark != nullptr; }
  // The topic name the item is about: the name itself, or the mark's target.
  std::string_view TopicName() const;
};

// One open document with the checker's analysis of its current text, seen
// in the client's positions.
class SourceView {
 public:
  SourceView(const Document& document, const check::SourceAnalysis& analysis,
             PositionEncoding encoding)
      : document_(document), analysis_(analysis), encoding_(encoding) {}

  const Document& Source() const { return document_; }
  const check::SourceAnalysis& Analysis() const { return analysis_; }

  std::size_t OffsetOf(TextPosition position) const;
  Json Range(const check::SourceSpan& span) const;
  Json Location(const check::SourceSpan& span) const;
  TextPosition PositionOf(std::size_t offset) const;
  // The client's 0-based number of the line that holds the offset.
  std::uint32_t LineOf(std::size_t offset) const;

  // The name or mark at the offset; a place just after either counts, so
  // that a cursor at the end of a word finds it.
  SourceItem ItemAt(std::size_t offset) const;
  // Every header name that defines the topic name, in source order (more
  // than one when a name is defined again).
  std::vector<const check::OutlineName*> Definitions(std::string_view name) const;
  // Every mark that leads to the topic name.
  std::vector<const check::OutlineMark*> MarksTo(std::string_view name) const;
  // The topic whose header holds the name.
  const check::OutlineTopic* TopicOf(const check::OutlineName& name) const;
  std::string Text(const check::SourceSpan& span) const;

 private:
  const Document& document_;
  const check::SourceAnalysis& analysis_;
  PositionEncoding encoding_;
};

// Whether two topic names are one name to kolt: ASCII letters match in
// either case.
bool SameTopicName(std::string_view a, std::string_view b);

// "context number 12 (0x000C)"
std::string ContextNumberText(std::uint16_t number);

}  // namespace kolt::lsp

#endif  // KOLT_LSP_SOURCE_VIEW_H_
