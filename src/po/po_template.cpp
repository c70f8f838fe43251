// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "po/po_template.h"

#include <map>
#include <utility>
#include <vector>

#include "common/short_string.h"
#include "po/po_catalog.h"

namespace kolt {
namespace {

// Builds the text of a PO template and lays out its strings. MakePoTemplate first gathers
// paragraphs with equal context and text into one entry, then writes a fixed header and the
// entries with their comments, references and flag. PoStringLines writes each keyword, on one line
// when it fits and otherwise in the parts that Pieces cuts. Widths count the bytes of the escaped
// text, not characters on the screen.
constexpr std::size_t kPoWidth = 79;

// One message of the template. First points into the caller's paragraphs, while Lines and Comments
// gather what all its equal paragraphs bring.
struct TemplateEntry {
  const SourceParagraph* First = nullptr;
  std::vector<int> Lines;
  std::vector<std::string> Comments;
};

// Pieces of the text, each ending after a blank (or a line feed) where the
// text allows, none longer than `width` once escaped unless one word is.
std::vector<std::string_view> Pieces(std::string_view text, bool noWrap, std::size_t width) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    std::size_t lastBreak = std::string_view::npos;
    std::size_t escaped = 0;
    while (end < text.size()) {
      char c = text[end];
      // Measured after escaping, because a quote or a backslash takes two bytes in the file.
      escaped += EscapePoString(std::string_view(&c, 1)).size();
      ++end;
      if (c == '\n') {
        lastBreak = end;
        break;
      }
      if (!noWrap && c == ' ') lastBreak = end;
      // Without a break so far the piece goes on past the width, so an overlong word stays whole
      // up to the blank after it.
      if (escaped >= width && lastBreak != std::string_view::npos) break;
    }
    // Goes back to just after the last blank. The blank stays at the end of its piece, so the
    // pieces joined give the text back unchanged.
    if (end < text.size() && lastBreak != std::string_view::npos) end = lastBreak;
    if (noWrap && end < text.size() && text[end - 1] != '\n') {
      // A no-wrap piece ends only at a line feed.
      std::size_t feed = text.find('\n', end);
      end = feed == std::string_view::npos ? text.size() : feed + 1;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  return pieces;
}

}  // namespace

std::string PoStringLines(std::string_view keyword, std::string_view text, bool noWrap) {
  std::string escaped = EscapePoString(text);
  // A line feed at the very end does not count: "a\n" may stay on one line, "a\nb" is split.
  bool hasInnerFeed =
      text.find('\n') != std::string_view::npos && text.find('\n') + 1 < text.size();
  // The 3 is the blank and the two quotes. With "msgid", 71 escaped bytes make exactly 79 and fit;
  // 72 are split.
  if (keyword.size() + escaped.size() + 3 <= kPoWidth && !hasInnerFeed) {
    return std::string(keyword) + " \"" + escaped + "\"\n";
  }
  std::string lines = std::string(keyword) + " \"\"\n";
  for (std::string_view piece : Pieces(text, noWrap, kPoWidth - 2)) {
    lines += JoinString({"\"", EscapePoString(piece), "\"\n"});
  }
  return lines;
}

std::string MakePoTemplate(const SourceParagraphs& paragraphs, std::string_view sourceName) {
  std::vector<TemplateEntry> entries;
  // Gives each context and text its index in entries; an index stays good when the vector grows,
  // where a pointer would not. The keys are views of the paragraphs' own strings.
  std::map<std::pair<std::string_view, std::string_view>, std::size_t> seen;
  for (const SourceParagraph& paragraph : paragraphs.Paragraphs) {
    auto key =
        std::make_pair(std::string_view(paragraph.Context), std::string_view(paragraph.Text));
    auto [place, added] = seen.try_emplace(key, entries.size());
    if (added) entries.push_back(TemplateEntry{&paragraph, {}, {}});
    TemplateEntry& entry = entries[place->second];
    // Only the paragraph's first line becomes a reference, so Lines must not be empty.
    entry.Lines.push_back(paragraph.Lines.front().Number);
    for (const std::string& comment : paragraph.Comments) entry.Comments.push_back(comment);
  }
  // The entry with an empty msgid is the PO header. Its charset is fixed, so the paragraphs must
  // already be in UTF-8.
  std::string text = "# Translations of the help source " + std::string(sourceName) +
                     ".\n"
                     "#, fuzzy\n"
                     "msgid \"\"\n"
                     "msgstr \"\"\n"
                     "\"Project-Id-Version: " +
                     EscapePoString(sourceName) +
                     "\\n\"\n"
                     "\"Report-Msgid-Bugs-To: \\n\"\n"
                     "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
                     "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
                     "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
                     "\"Language: \\n\"\n"
                     "\"MIME-Version: 1.0\\n\"\n"
                     "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                     "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  for (const TemplateEntry& entry : entries) {
    const SourceParagraph& paragraph = *entry.First;
    text += "\n";
    for (const std::string& comment : entry.Comments) text += JoinString({"#. ", comment, "\n"});
    text += "#:";
    for (int line : entry.Lines) text += JoinString({" ", sourceName, ":", std::to_string(line)});
    text += "\n";
    if (!paragraph.Wrapped) text += "#, no-wrap\n";
    if (!paragraph.Context.empty()) text += PoStringLines("msgctxt", paragraph.Context, false);
    text += PoStringLines("msgid", paragraph.Text, !paragraph.Wrapped);
    text += "msgstr \"\"\n";
  }
  return text;
}

}  // namespace kolt
