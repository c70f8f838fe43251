// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Topic names offered inside a mark: after its "{", or after its ":".

#include <optional>
#include <set>

#include "compiler/reference_table.h"
#include "lsp/features.h"
#include "source/mark_scanner.h"

namespace kolt::lsp {
namespace {

constexpr int kCompletionKindReference = 18;

// Where the name being typed starts in the line before the cursor, when the
// cursor stands inside a mark that is still open there: marks are found as
// kolt finds them, a doubled "{" and the byte after it being text.
std::optional<std::size_t> OpenMarkName(std::string_view before) {
  MarkScanner scanner(before);
  while (std::optional<ScannedMark> mark = scanner.Next()) {
    if (mark->Syntax != MarkSyntax::kUnterminated) continue;
    return mark->Colon == std::string_view::npos ? mark->Open + 1 : mark->Colon + 1;
  }
  return std::nullopt;
}

// kolt's order of names: ASCII letters in either case are one.
struct NameOrder {
  bool operator()(std::string_view a, std::string_view b) const {
    return CompareReferenceNames(a, b) < 0;
  }
};

bool InHeader(const SourceView& view, std::size_t offset) {
  for (const check::OutlineTopic& topic : view.Analysis().Outline.Topics) {
    if (topic.Header && static_cast<std::size_t>(topic.Header->Begin.Offset) <= offset &&
        offset <= static_cast<std::size_t>(topic.Header->End.Offset)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Json Completion(const SourceView& view, const Json& params) {
  TextPosition position = PositionMember(params, "position");
  const Document& document = view.Source();
  if (position.Line >= document.Lines.LineCount()) return nullptr;
  std::size_t lineStart = document.Lines.LineStart(position.Line);
  std::size_t offset = view.OffsetOf(position);
  std::string_view before = std::string_view(document.Text).substr(lineStart, offset - lineStart);
  if (before.starts_with(";") || InHeader(view, offset)) return nullptr;
  std::optional<std::size_t> nameStart = OpenMarkName(before);
  if (!nameStart) return nullptr;

  check::SourceSpan typed;
  typed.Begin.Offset = static_cast<std::int32_t>(lineStart + *nameStart);
  typed.End.Offset = static_cast<std::int32_t>(offset);
  Json range = view.Range(typed);
  Json items = Json::array();
  // A name defined again is offered once, as first written.
  std::set<std::string_view, NameOrder> offered;
  for (const check::OutlineTopic& topic : view.Analysis().Outline.Topics) {
    for (const check::OutlineName& name : topic.Names) {
      if (!offered.insert(name.Name).second) continue;
      items.push_back({{"label", name.Name},
                       {"kind", kCompletionKindReference},
                       {"detail", ContextNumberText(name.ContextNumber)},
                       {"textEdit", {{"range", range}, {"newText", name.Name}}}});
    }
  }
  return {{"isIncomplete", false}, {"items", items}};
}

}  // namespace kolt::lsp
