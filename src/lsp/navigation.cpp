// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// From a mark to its topic, from a topic to every mark that leads to it,
// and what a topic name stands for.

#include "lsp/features.h"

namespace kolt::lsp {
namespace {

// Answers definition, references and hover requests about one open source. Each takes the item at
// the requested position, looks its topic name up in the view and turns the spans found into the
// client's locations or range. A name without a definition gives null for definition and hover,
// while references gives an array, which may be empty.
SourceItem ItemAtPosition(const SourceView& view, const Json& params) {
  return view.ItemAt(view.OffsetOf(PositionMember(params, "position")));
}

std::string_view NumberingText(check::Numbering how) {
  switch (how) {
    case check::Numbering::kExplicit:
      return "explicit";
    case check::Numbering::kPredefined:
      return "predefined";
    case check::Numbering::kCounted:
      return "counted";
  }
  return "";
}

}  // namespace

Json Definition(const SourceView& view, const Json& params) {
  SourceItem item = ItemAtPosition(view, params);
  std::vector<const check::OutlineName*> definitions = view.Definitions(item.TopicName());
  if (definitions.empty()) return nullptr;
  // A name defined again keeps its first definition.
  return view.Location(definitions.front()->Span);
}

Json References(const SourceView& view, const Json& params) {
  SourceItem item = ItemAtPosition(view, params);
  Json locations = Json::array();
  const Json* context = OptionalMember(params, "context");
  const Json* declaration = context ? OptionalMember(*context, "includeDeclaration") : nullptr;
  // An includeDeclaration that is not a boolean counts as false; is_boolean() has to come first,
  // since get<bool>() throws on another type.
  if (declaration != nullptr && declaration->is_boolean() && declaration->get<bool>()) {
    // Unlike Definition, this lists repeated definitions as well, ahead of the marks.
    for (const check::OutlineName* name : view.Definitions(item.TopicName())) {
      locations.push_back(view.Location(name->Span));
    }
  }
  for (const check::OutlineMark* mark : view.MarksTo(item.TopicName())) {
    locations.push_back(view.Location(mark->TargetSpan));
  }
  return locations;
}

Json Hover(const SourceView& view, const Json& params) {
  SourceItem item = ItemAtPosition(view, params);
  std::vector<const check::OutlineName*> definitions = view.Definitions(item.TopicName());
  if (definitions.empty()) return nullptr;
  const check::OutlineName& name = *definitions.front();
  // For a counted name "Index" this gives "Index: ", the number's text, then ", counted"; the
  // topic's first text line, if it has one, follows after an empty line.
  std::string text = name.Name + ": " + ContextNumberText(name.ContextNumber) + ", " +
                     std::string(NumberingText(name.How));
  const check::OutlineTopic* topic = view.TopicOf(name);
  if (topic != nullptr && topic->FirstTextLine) {
    text += "\n\n" + view.Text(*topic->FirstTextLine);
  }
  // The range is the name itself or, on a mark, the whole mark and not just its target.
  return {{"contents", {{"kind", "plaintext"}, {"value", text}}},
          {"range", view.Range(item.Name != nullptr ? item.Name->Span : item.Mark->Whole)}};
}

}  // namespace kolt::lsp
