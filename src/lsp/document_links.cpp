// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Every mark whose target a header defines is a link to that header's
// line, in the form editors open at a line: "file:///guide.txt#L4" (the
// line counted from 1).

#include "lsp/features.h"

namespace kolt::lsp {

Json DocumentLinks(const SourceView& view) {
  Json links = Json::array();
  for (const check::OutlineTopic& topic : view.Analysis().Outline.Topics) {
    for (const check::OutlineMark& mark : topic.Marks) {
      std::vector<const check::OutlineName*> definitions = view.Definitions(mark.Target);
      // A name defined again leads to its first definition, as kolt reads it.
      if (definitions.empty()) continue;
      const check::OutlineName& name = *definitions.front();
      std::uint32_t line = view.LineOf(static_cast<std::size_t>(name.Span.Begin.Offset));
      links.push_back({{"range", view.Range(mark.Whole)},
                       {"target", view.Source().Uri + "#L" + std::to_string(line + 1)},
                       {"tooltip", name.Name + ", " + ContextNumberText(name.ContextNumber)}});
    }
  }
  return links;
}

}  // namespace kolt::lsp
