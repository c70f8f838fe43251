// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Quick fixes for the diagnostics in the range the client asks about: each
// replacement the checker suggests; and for an undefined reference, a new
// topic for the name at the end of the source, or the name added to the
// header of a topic the author picks from the menu.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "lsp/features.h"
#include "source/source_file.h"

namespace kolt::lsp {
namespace {

constexpr std::string_view kUndefinedReference = "undefined-reference";

struct OffsetRange {
  std::size_t Begin;
  std::size_t End;
};

OffsetRange RequestedRange(const SourceView& view, const Json& params) {
  const Json& range = Member(params, "range");
  return {view.OffsetOf(PositionMember(range, "start")),
          view.OffsetOf(PositionMember(range, "end"))};
}

// Whether the span touches the range: a cursor just before or after a mark
// counts, as it does for every other request.
bool Touches(const check::SourceSpan& span, OffsetRange range) {
  return static_cast<std::size_t>(span.Begin.Offset) <= range.End &&
         range.Begin <= static_cast<std::size_t>(span.End.Offset);
}

// The line end the source uses, taken from its first line: a new line in an
// LF source must not become the only CR LF.
std::string_view LineEndOf(std::string_view text) {
  std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos || text[end] == '\n') return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

Json EditOf(const SourceView& view, const check::SourceSpan& span, std::string text) {
  return {{"changes",
           {{view.Source().Uri, {{{"range", view.Range(span)}, {"newText", std::move(text)}}}}}}};
}

Json QuickFix(std::string title, Json diagnostic, Json edit) {
  return {{"title", std::move(title)},
          {"kind", "quickfix"},
          {"diagnostics", {std::move(diagnostic)}},
          {"edit", std::move(edit)}};
}

// A header for the name on a line of its own after the source's last line.
Json CreateTopic(const SourceView& view, const check::Diagnostic& diagnostic,
                 std::string_view name) {
  std::string_view text = view.Source().Text;
  std::string_view lineEnd = LineEndOf(text);
  std::string header;
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') header += lineEnd;
  header.append(".topic ").append(name).append(lineEnd);
  check::SourcePosition end{static_cast<std::int32_t>(text.size())};
  return QuickFix("Create the topic \"" + std::string(name) + "\" at the end",
                  DiagnosticEntry(view, diagnostic), EditOf(view, {end, end}, std::move(header)));
}

// One action for each replacement the checker suggests, best first.
void ReplaceWithSuggestions(const SourceView& view, const check::Diagnostic& diagnostic,
                            Json& actions) {
  for (const check::Suggestion& suggestion : diagnostic.Suggestions) {
    actions.push_back(QuickFix("Replace with \"" + suggestion.Replacement + "\"",
                               DiagnosticEntry(view, diagnostic),
                               EditOf(view, suggestion.Span, suggestion.Replacement)));
  }
}

// A menu longer than this is no choice: the topics the suggestions name
// come first, then the others in source order.
constexpr std::size_t kMostAliasTopics = 20;

// Where a new name goes in the topic's header: after its last name (and
// that name's number), as ", NAME"; none when the header would grow past
// what kolt reads of a line.
std::optional<check::SourcePosition> AliasPlace(const check::OutlineTopic& topic,
                                                std::string_view name) {
  if (!topic.Header || topic.Names.empty()) return std::nullopt;
  const check::OutlineName& last = topic.Names.back();
  check::SourcePosition after = last.NumberSpan ? last.NumberSpan->End : last.Span.End;
  auto length = static_cast<std::size_t>(topic.Header->End.Offset - topic.Header->Begin.Offset);
  if (length + 2 + name.size() > kLongestSourceLine) return std::nullopt;
  return after;
}

void AddAsAlias(const SourceView& view, const check::Diagnostic& diagnostic, std::string_view name,
                Json& actions) {
  std::vector<const check::OutlineTopic*> topics;
  for (const check::Suggestion& suggestion : diagnostic.Suggestions) {
    for (const check::OutlineName* defined : view.Definitions(suggestion.Replacement)) {
      const check::OutlineTopic* topic = view.TopicOf(*defined);
      if (topic != nullptr && std::find(topics.begin(), topics.end(), topic) == topics.end()) {
        topics.push_back(topic);
      }
    }
  }
  for (const check::OutlineTopic& topic : view.Analysis().Outline.Topics) {
    if (topics.size() >= kMostAliasTopics) break;
    if (std::find(topics.begin(), topics.end(), &topic) == topics.end()) topics.push_back(&topic);
  }
  for (const check::OutlineTopic* topic : topics) {
    std::optional<check::SourcePosition> place = AliasPlace(*topic, name);
    if (!place) continue;
    actions.push_back(QuickFix(
        "Add \"" + std::string(name) + "\" to the names of \"" + topic->Names.front().Name + "\"",
        DiagnosticEntry(view, diagnostic),
        EditOf(view, {*place, *place}, ", " + std::string(name))));
  }
}

}  // namespace

Json CodeActions(const SourceView& view, const Json& params) {
  OffsetRange range = RequestedRange(view, params);
  Json actions = Json::array();
  for (const check::Diagnostic& diagnostic : view.Analysis().Diagnostics) {
    if (!Touches(diagnostic.Span, range)) continue;
    ReplaceWithSuggestions(view, diagnostic, actions);
    if (diagnostic.Id != kUndefinedReference) continue;
    SourceItem item = view.ItemAt(static_cast<std::size_t>(diagnostic.Span.Begin.Offset));
    if (item.Mark == nullptr) continue;
    // A target of several words is one no header can define.
    if (check::IsReadableTopicName(item.Mark->Target)) {
      actions.push_back(CreateTopic(view, diagnostic, item.Mark->Target));
      AddAsAlias(view, diagnostic, item.Mark->Target, actions);
    }
  }
  return actions;
}

}  // namespace kolt::lsp
