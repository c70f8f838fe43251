// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Renaming a topic: its name in every header that defines it, and every
// mark that leads to it. A mark that shows the name as its target,
// "{Index}", keeps what it shows and gets the new target: "{Index:Contents}".
// A rename is made only when the checker, reading the renamed source as kolt
// reads it, finds the same topics, numbers, marks and problems with the new
// name in the old one's places: so the help file kolt compiles stays the
// same, byte for byte, since it holds numbers and no names.

#include <algorithm>

#include "lsp/features.h"
#include "source/source_file.h"

namespace kolt::lsp {
namespace {

// One replacement in the source's bytes.
struct ByteEdit {
  check::SourceSpan Span;
  std::string Text;
};

[[noreturn]] void Refuse(std::string text) {
  throw RequestError{ErrorCode::kRequestFailed, std::move(text)};
}

bool NameInUse(const SourceView& view, std::string_view name) {
  if (!view.Definitions(name).empty()) return true;
  return !view.MarksTo(name).empty();
}

std::string Apply(std::string_view text, std::vector<ByteEdit> edits) {
  std::sort(edits.begin(), edits.end(), [](const ByteEdit& a, const ByteEdit& b) {
    return a.Span.Begin.Offset < b.Span.Begin.Offset;
  });
  std::string result;
  std::size_t at = 0;
  for (const ByteEdit& edit : edits) {
    auto begin = static_cast<std::size_t>(edit.Span.Begin.Offset);
    result.append(text.substr(at, begin - at)).append(edit.Text);
    at = static_cast<std::size_t>(edit.Span.End.Offset);
  }
  result.append(text.substr(at));
  return result;
}

std::string_view Bytes(std::string_view text, const check::SourceSpan& span) {
  return text.substr(static_cast<std::size_t>(span.Begin.Offset),
                     static_cast<std::size_t>(span.End.Offset - span.Begin.Offset));
}

// Why the renamed source does not read as the old one with the new name,
// or nothing when it does.
std::string Difference(std::string_view oldText, const check::SourceAnalysis& before,
                       std::string_view newText, const check::SourceAnalysis& after,
                       std::string_view oldName, std::string_view newName) {
  for (std::size_t i = 0; i < std::max(before.Diagnostics.size(), after.Diagnostics.size()); ++i) {
    if (i >= after.Diagnostics.size()) return "kolt would report one problem less";
    if (i >= before.Diagnostics.size() || before.Diagnostics[i].Id != after.Diagnostics[i].Id) {
      return "kolt would report: " + after.Diagnostics[i].Text;
    }
  }
  const auto& oldTopics = before.Outline.Topics;
  const auto& newTopics = after.Outline.Topics;
  if (oldTopics.size() != newTopics.size()) return "kolt would read other topics";
  for (std::size_t t = 0; t < oldTopics.size(); ++t) {
    const check::OutlineTopic& was = oldTopics[t];
    const check::OutlineTopic& is = newTopics[t];
    if (was.Names.size() != is.Names.size()) return "kolt would read other names in a header";
    for (std::size_t n = 0; n < was.Names.size(); ++n) {
      bool renamed = SameTopicName(was.Names[n].Name, oldName);
      if (is.Names[n].Name != (renamed ? newName : std::string_view(was.Names[n].Name))) {
        return "kolt would read another name in a header";
      }
      if (is.Names[n].ContextNumber != was.Names[n].ContextNumber) {
        return "the topic would get another context number";
      }
    }
    if (was.Marks.size() != is.Marks.size()) return "kolt would read other marks";
    for (std::size_t m = 0; m < was.Marks.size(); ++m) {
      const check::OutlineMark& mark = was.Marks[m];
      bool renamed = SameTopicName(mark.Target, oldName);
      if (is.Marks[m].Target != (renamed ? newName : std::string_view(mark.Target)) ||
          Bytes(newText, is.Marks[m].Shown) != Bytes(oldText, mark.Shown)) {
        return "kolt would read a mark otherwise";
      }
    }
  }
  return {};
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
  std::vector<ByteEdit> edits;
  for (const check::OutlineName* name : definitions) {
    const check::OutlineTopic* topic = view.TopicOf(*name);
    if (topic != nullptr && topic->Header &&
        view.Text(*topic->Header).size() - name->Name.size() + newName.size() >
            kLongestSourceLine) {
      Refuse("The header would be longer than the 253 bytes kolt reads of a line");
    }
    edits.push_back({name->Span, newName});
  }
  for (const check::OutlineMark* mark : view.MarksTo(oldName)) {
    if (mark->HasColon) {
      edits.push_back({mark->TargetSpan, newName});
    } else {
      edits.push_back({{mark->Shown.End, mark->Shown.End}, ":" + newName});
    }
  }
  std::string_view text = view.Source().Text;
  std::string renamed = Apply(text, edits);
  std::string why =
      Difference(text, view.Analysis(), renamed, check::AnalyseSource(renamed), oldName, newName);
  if (!why.empty()) {
    Refuse("kolt would not read \"" + newName + "\" back as the same name everywhere: " + why);
  }
  Json changes = Json::array();
  for (ByteEdit& edit : edits) {
    changes.push_back({{"range", view.Range(edit.Span)}, {"newText", std::move(edit.Text)}});
  }
  return {{"changes", {{view.Source().Uri, std::move(changes)}}}};
}

// Where a rename would start: the name or the mark's target at the
// position, when a header defines it; nothing elsewhere, so that the client
// does not ask for a new name that Rename would refuse for its place.
Json PrepareRename(const SourceView& view, const Json& params) {
  SourceItem item = view.ItemAt(view.OffsetOf(PositionMember(params, "position")));
  if (view.Definitions(item.TopicName()).empty()) return nullptr;
  const check::SourceSpan& span = item.Name != nullptr ? item.Name->Span : item.Mark->TargetSpan;
  return {{"range", view.Range(span)}, {"placeholder", view.Text(span)}};
}

}  // namespace kolt::lsp
