// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Renaming a topic: its name in every header that defines it, and every
// mark that leads to it. A mark that shows the name as its target,
// "{Index}", keeps what it shows and gets the new target: "{Index:Contents}".

#include "lsp/features.h"
#include "source/source_file.h"

namespace kolt::lsp {
namespace {

// The longest line kolt reads whole.

[[noreturn]] void Refuse(std::string text) {
  throw RequestError{ErrorCode::kRequestFailed, std::move(text)};
}

bool NameInUse(const SourceView& view, std::string_view name) {
  if (!view.Definitions(name).empty()) return true;
  return !view.MarksTo(name).empty();
}

Json Edit(const SourceView& view, const check::SourceSpan& span, std::string text) {
  return {{"range", view.Range(span)}, {"newText", std::move(text)}};
}

}  // namespace

Json Rename(const SourceView& view, const Json& params) {
  SourceItem item = view.ItemAt(view.OffsetOf(PositionMember(params, "position")));
  std::string newName = StringMember(params, "newName");
  std::string oldName(item.TopicName());
  std::vector<const check::OutlineName*> definitions = view.Definitions(oldName);
  if (definitions.empty()) Refuse("There is no topic name here to rename");
  if (!check::IsReadableTopicName(newName)) {
    Refuse("kolt cannot read \"" + newName + "\" as a topic name: it must be one word");
  }
  if (!SameTopicName(newName, oldName) && NameInUse(view, newName)) {
    Refuse("\"" + newName + "\" is already in use in this source");
  }
  Json edits = Json::array();
  for (const check::OutlineName* name : definitions) {
    const check::OutlineTopic* topic = view.TopicOf(*name);
    if (topic != nullptr && topic->Header &&
        view.Text(*topic->Header).size() - name->Name.size() + newName.size() >
            kLongestSourceLine) {
      Refuse("The header would be longer than the 253 bytes kolt reads of a line");
    }
    edits.push_back(Edit(view, name->Span, newName));
  }
  for (const check::OutlineMark* mark : view.MarksTo(oldName)) {
    if (mark->HasColon) {
      edits.push_back(Edit(view, mark->TargetSpan, newName));
    } else {
      check::SourceSpan end{mark->Shown.End, mark->Shown.End};
      edits.push_back(Edit(view, end, ":" + newName));
    }
  }
  return {{"changes", {{view.Source().Uri, std::move(edits)}}}};
}

}  // namespace kolt::lsp
