// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/text_runs.h"

#include "common/short_string.h"

namespace kolt {
namespace {

bool IsLineBreakTag(std::string_view html) {
  return html == "<br>" || html == "<br/>" || html == "<br />" || html == "<BR>";
}

}  // namespace

// Text joins the last piece only when that piece is plain text. A piece with a Target or a hard
// break stays as it is, and new text starts another piece. "a", a soft break and "b" thus make the
// single piece "a b".
void AppendText(TextRun& run, std::string_view text) {
  if (text.empty()) return;
  if (!run.empty() && !run.back().Target && run.back().Text != kHardBreakText) {
    run.back().Text += text;
  } else {
    run.push_back({std::string(text), std::nullopt});
  }
}

TextRun InlineRenderer::Render(cmark_node* block) {
  TextRun run;
  // Cleared for each block, so a block with several dropped tags warns once.
  warnedHtml_ = false;
  for (cmark_node* child = cmark_node_first_child(block); child != nullptr;
       child = cmark_node_next(child)) {
    Append(child, run);
  }
  return run;
}

void InlineRenderer::Append(cmark_node* node, TextRun& run) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_TEXT:
    case CMARK_NODE_CODE:
      AppendText(run, LiteralOf(node));
      return;
    case CMARK_NODE_SOFTBREAK:
      AppendText(run, " ");
      return;
    case CMARK_NODE_LINEBREAK:
      run.push_back({std::string(1, kHardBreak), std::nullopt});
      return;
    case CMARK_NODE_HTML_INLINE:
      AppendHtml(node, run);
      return;
    case CMARK_NODE_LINK:
      AppendLink(node, run);
      return;
    default:
      break;
  }
  // Other inline nodes, such as emphasis, add only what their children hold.
  for (cmark_node* child = cmark_node_first_child(node); child != nullptr;
       child = cmark_node_next(child)) {
    Append(child, run);
  }
}

void InlineRenderer::AppendHtml(cmark_node* html, TextRun& run) {
  std::string_view literal = LiteralOf(html);
  if (IsLineBreakTag(literal)) {
    run.push_back({std::string(1, kHardBreak), std::nullopt});
    return;
  }
  bool onlyAnchors = false;
  AnchorIdsIn(literal, onlyAnchors);
  // Tags that only set anchors have no content to lose, so they go without a warning.
  if (onlyAnchors || warnedHtml_) return;
  warnedHtml_ = true;
  warnings_.push_back({{}, LineOf(html), "raw HTML is dropped"});
}

std::optional<std::size_t> InlineRenderer::LinkTarget(int line, std::string_view url) {
  std::size_t hash = url.find('#');
  // "guide.md#setup" gives the anchor "setup". Without a '#' the anchor is empty, which FindAnchor
  // takes as the file's first topic.
  std::string_view anchor = hash == std::string_view::npos ? "" : url.substr(hash + 1);
  std::size_t file = ImportedFile(url).value_or(file_);
  std::optional<std::size_t> topic = plan_.FindAnchor(file, anchor);
  if (!topic) {
    warnings_.push_back({{},
                         line,
                         JoinString({"no heading has the anchor \"", url,
                                     "\": the link's text is kept without it"})});
  }
  return topic;
}

std::optional<std::size_t> InlineRenderer::ImportedFile(std::string_view url) const {
  if (HasUrlScheme(url)) return std::nullopt;
  std::string_view path = url.substr(0, url.find('#'));
  // An address such as "#setup" has no path and stays in the file being rendered.
  if (path.empty()) return file_;
  return plan_.FindFile(file_, path);
}

void InlineRenderer::AppendLink(cmark_node* link, TextRun& run) {
  AppendLinkTo(UrlOf(link), PlainTextOf(link), LineOf(link), run);
}

void InlineRenderer::AppendLinkTo(std::string_view url, const std::string& shown, int line,
                                  TextRun& run) {
  // "[text]()" leads nowhere (a book's chapter not written yet).
  if (url.empty()) {
    AppendText(run, shown);
    return;
  }
  if (ImportedFile(url)) {
    std::optional<std::size_t> topic = LinkTarget(line, url);
    // A cross-reference needs text to show. When the anchor is unknown, LinkTarget has already
    // warned and the text stays plain.
    if (topic && !shown.empty()) {
      run.push_back({shown, plan_.Topics()[*topic].Name});
    } else {
      AppendText(run, shown);
    }
    return;
  }
  AppendText(run, shown);
  // An address that the text already shows is not repeated. Otherwise it follows in parentheses,
  // or stands alone when the link has no text.
  if (url == shown || url == "mailto:" + shown) return;
  AppendText(run, shown.empty() ? std::string(url) : JoinString({" (", url, ")"}));
}

}  // namespace kolt
