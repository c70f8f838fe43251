// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_TEXT_RUNS_H_
#define KOLT_IMPORT_TEXT_RUNS_H_

#include <vector>

#include "import/import_model.h"
#include "import/markdown_tree.h"
#include "import/topic_plan.h"

namespace kolt {

// A block's inline content as help text: emphasis, code and images keep
// their text, links to imported headings become cross-references, other
// links show their address after the text, raw HTML is dropped.
class InlineRenderer {
 public:
  InlineRenderer(const TopicPlan& plan, std::size_t file, std::vector<ImportMessage>& warnings)
      : plan_(plan), file_(file), warnings_(warnings) {}

  // Hard line breaks are kHardBreak pieces of their own.
  TextRun Render(cmark_node* block);
  // A link's text, as a cross-reference where the address leads to an
  // imported heading.
  void AppendLinkTo(std::string_view url, const std::string& shown, int line, TextRun& run);

 private:
  void Append(cmark_node* node, TextRun& run);
  void AppendLink(cmark_node* link, TextRun& run);
  void AppendHtml(cmark_node* html, TextRun& run);
  std::optional<std::size_t> LinkTarget(int line, std::string_view url);
  // The imported file a link's address leads into, if any.
  std::optional<std::size_t> ImportedFile(std::string_view url) const;

  const TopicPlan& plan_;
  std::size_t file_;
  std::vector<ImportMessage>& warnings_;
  bool warnedHtml_ = false;
};

// Appends text to a run, joined to a text piece that ends it.
void AppendText(TextRun& run, std::string_view text);

}  // namespace kolt

#endif  // KOLT_IMPORT_TEXT_RUNS_H_
