// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/block_layout.h"

#include <cmark-gfm-core-extensions.h>

#include <algorithm>

#include "layout/character_decoding.h"

namespace kolt {
namespace {

// Narrower than this, a nested list would have no room for its words.
constexpr int kNarrowestText = 20;

// One level deeper for as long as it lives.
class DepthGuard {
 public:
  // Holds the counter by reference so that the destructor can undo the step on each of the many
  // returns in Lay.
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Joins plain text to a plain last piece, which keeps runs short. A piece with a Target is never
// merged, in either direction, so a cross-reference keeps its exact bounds.
void AppendPiece(TextRun& run, const TextPiece& piece) {
  if (piece.Target || run.empty() || run.back().Target) {
    run.push_back(piece);
  } else {
    run.back().Text += piece.Text;
  }
}

// The prefix goes in as plain text, so a cross-reference that opens the line does not take in the
// marker or indent.
TextRun Prefixed(const std::string& prefix, const TextRun& line) {
  TextRun out;
  if (!prefix.empty()) out.push_back({prefix, std::nullopt});
  for (const TextPiece& piece : line) AppendPiece(out, piece);
  return out;
}

// A negative count gives no blanks; cast to std::size_t without the max, it would ask for an
// enormous string.
std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

// A loose list or item: an empty line between its parts.
void AddGap(const std::string& rest, std::vector<TextRun>& lines) {
  // Trailing blanks are cut from the prefix: "> " leaves ">", so a gap inside a quote keeps its
  // mark, while a plain indent leaves an empty line.
  std::string gap = rest;
  while (!gap.empty() && gap.back() == ' ') gap.pop_back();
  lines.push_back({{gap, std::nullopt}});
}

}  // namespace

// Counts columns, not bytes, one decoded character at a time. The loop ends only because each
// decoded character takes at least one byte off the text.
int DisplayWidth(std::string_view text) {
  int width = 0;
  while (!text.empty()) {
    DecodedCharacter decoded = DecodeTextCharacter(text);
    width += DisplayColumns(decoded.Glyph);
    text.remove_prefix(decoded.ByteCount);
  }
  return width;
}

int DisplayWidth(const TextRun& run) {
  int width = 0;
  for (const TextPiece& piece : run) width += DisplayWidth(piece.Text);
  return width;
}

// A word can hold several pieces. The text "see (", a cross-reference and the text ")." give two
// words: "see", and one made of "(", the cross-reference and ")." that WrapRun keeps on one line.
std::vector<TextRun> SplitWords(const TextRun& run) {
  std::vector<TextRun> words;
  TextRun word;
  auto finish = [&] {
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  };
  for (const TextPiece& piece : run) {
    if (piece.Target) {
      word.push_back(piece);
      continue;
    }
    // A hard break counts only as a piece of its own. It is passed on as a word of one piece, the
    // shape that WrapRun tests for.
    if (piece.Text == kHardBreakText) {
      finish();
      words.push_back({piece});
      continue;
    }
    std::string_view text = piece.Text;
    std::size_t at = 0;
    while (at < text.size()) {
      if (IsBlank(text[at])) {
        finish();
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      // Plain pieces that meet without a blank belong to one word: "ab" followed by "cd" gives
      // "abcd".
      if (!word.empty() && !word.back().Target) {
        word.back().Text.append(text.substr(at, end - at));
      } else {
        word.push_back({std::string(text.substr(at, end - at)), std::nullopt});
      }
      at = end;
    }
  }
  finish();
  return words;
}

// Fills lines greedily. With width 10 and words of 4, 5 and 3 columns, the first line takes 4 + 1
// + 5 = 10, and the third word would need 14, so it starts a new line.
std::vector<TextRun> WrapRun(const TextRun& run, int width) {
  std::vector<TextRun> lines;
  TextRun line;
  int used = 0;
  // Tells an empty run, which still gives one empty line, from a run that ends in a hard break,
  // after which no empty line is added.
  bool started = false;
  for (const TextRun& word : SplitWords(run)) {
    if (word.size() == 1 && word[0].Text == kHardBreakText) {
      lines.push_back(std::move(line));
      line.clear();
      used = 0;
      started = true;
      continue;
    }
    int wordWidth = DisplayWidth(word);
    if (!line.empty() && used + 1 + wordWidth > width) {
      lines.push_back(std::move(line));
      line.clear();
      used = 0;
    }
    if (!line.empty()) {
      AppendPiece(line, {" ", std::nullopt});
      ++used;
    }
    for (const TextPiece& piece : word) AppendPiece(line, piece);
    used += wordWidth;
    started = true;
  }
  if (!line.empty() || !started) lines.push_back(std::move(line));
  return lines;
}

// Empty lines in the middle are kept: "a\n\nb\n" gives "a", "" and "b", while "" and "\n" give no
// lines. The results are views into literal and last no longer than it does.
std::vector<std::string_view> CodeLines(std::string_view literal) {
  std::vector<std::string_view> lines;
  if (literal.ends_with('\n')) literal.remove_suffix(1);
  if (literal.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = literal.find('\n', start);
    lines.push_back(literal.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Picks the layout by block type. Containers come back here through LayChildren with longer
// prefixes, so nesting adds up: a bullet list in a quote starts its first line with "> - " and
// indents its further lines after the "> ".
void BlockLayout::Lay(cmark_node* block, const std::string& first, const std::string& rest,
                      std::vector<TextRun>& lines) {
  // Bounds the recursion as well as the indent. The warning is given once per BlockLayout, for the
  // first block left out, however many follow.
  if (depth_ >= kDeepestNesting) {
    if (!warnedDeep_) {
      warnings_.push_back(
          {{}, LineOf(block), "lists and quotes nested deeper than 32 levels are left out"});
      warnedDeep_ = true;
    }
    return;
  }
  DepthGuard deeper(depth_);
  switch (cmark_node_get_type(block)) {
    case CMARK_NODE_PARAGRAPH:
      LayParagraph(inlines_.Render(block), first, rest, lines);
      return;
    case CMARK_NODE_HEADING:
      LayHeading(block, cmark_node_get_heading_level(block), first, lines);
      return;
    case CMARK_NODE_LIST:
      LayList(block, first, rest, lines);
      return;
    case CMARK_NODE_BLOCK_QUOTE:
      // Both prefixes grow by the same mark, so that every line of the quote carries it, not just
      // the first.
      LayChildren(block, first + "> ", rest + "> ", false, lines);
      return;
    case CMARK_NODE_CODE_BLOCK:
      LayCode(block, first == rest ? first : rest, lines);
      return;
    case CMARK_NODE_THEMATIC_BREAK:
      // Fills what the prefix leaves of the width, but draws at least 3 dashes: width 78 with the
      // prefix "> " gives 76.
      lines.push_back(
          {{first + std::string(static_cast<std::size_t>(std::max(3, width_ - DisplayWidth(first))),
                                '-'),
            std::nullopt}});
      return;
    case CMARK_NODE_HTML_BLOCK: {
      bool onlyAnchors = false;
      AnchorIdsIn(LiteralOf(block), onlyAnchors);
      // HTML blocks never give lines. Those that hold only anchors or a kolt comment are passed
      // over silently; others lose content, hence the warning.
      if (!onlyAnchors && !KoltComment(LiteralOf(block))) {
        warnings_.push_back({{}, LineOf(block), "raw HTML is dropped"});
      }
      return;
    }
    default:
      break;
  }
  // Tables come from a cmark-gfm extension whose node type is assigned at run time, so it cannot
  // be a case label in the switch above.
  if (IsNodeNamed(block, "table")) {
    LayTable(block, first, lines);
    return;
  }
  LayChildren(block, first, rest, false, lines);
}

// `first` goes to the first child that gives a line, not simply to the first child: if an item
// opens with dropped HTML, its marker passes on to the next child.
void BlockLayout::LayChildren(cmark_node* container, const std::string& first,
                              const std::string& rest, bool loose, std::vector<TextRun>& lines) {
  bool atFirst = true;
  for (cmark_node* child : ChildrenOf(container)) {
    std::size_t before = lines.size();
    if (!atFirst && loose) AddGap(rest, lines);
    Lay(child, atFirst ? first : rest, rest, lines);
    if (lines.size() > before) atFirst = false;
  }
  // A container without any lines still shows its marker, so an empty list item stays visible.
  // Where both prefixes are equal there is no marker to save.
  if (atFirst && first != rest) lines.push_back({{first, std::nullopt}});
}

void BlockLayout::LayParagraph(const TextRun& run, const std::string& first,
                               const std::string& rest, std::vector<TextRun>& lines) {
  // With width 78 and a prefix of 4 columns the words get 74. With a prefix of 64 they get 20
  // rather than 14, so deeply nested lines may run past the width.
  int width = std::max(kNarrowestText, width_ - DisplayWidth(rest));
  bool atFirst = true;
  for (const TextRun& line : WrapRun(run, width)) {
    lines.push_back(Prefixed(atFirst ? first : rest, line));
    atFirst = false;
  }
}

void BlockLayout::LayHeading(cmark_node* heading, int level, const std::string& prefix,
                             std::vector<TextRun>& lines) {
  TextRun run = inlines_.Render(heading);
  std::string plain;
  for (const TextPiece& piece : run) plain += piece.Text;
  std::string trimmed = plain;
  // TrailingAttribute shortens `trimmed`, and the difference in length is what has to go from the
  // run's last piece: 14 bytes cut to 5 means 9 bytes off its end. The min covers a last piece
  // shorter than that.
  if (std::optional<HeadingAttribute> attribute = TrailingAttribute(trimmed);
      attribute && !run.empty() && !run.back().Target) {
    std::string& last = run.back().Text;
    last = last.substr(0, last.size() - std::min(last.size(), plain.size() - trimmed.size()));
  }
  int longest = 0;
  std::size_t before = lines.size();
  LayParagraph(run, prefix, prefix, lines);
  for (std::size_t i = before; i < lines.size(); ++i)
    longest = std::max(longest, DisplayWidth(lines[i]));
  char rule = level <= 2 ? '=' : '-';
  // The line lengths include the prefix, so it is taken off again: a longest line of 12 columns
  // with a prefix of 2 gets 10 marks. An empty heading still gets one.
  lines.push_back(
      {{prefix + std::string(static_cast<std::size_t>(std::max(1, longest - DisplayWidth(prefix))),
                             rule),
        std::nullopt}});
}

void BlockLayout::LayList(cmark_node* list, const std::string& first, const std::string& rest,
                          std::vector<TextRun>& lines) {
  bool ordered = cmark_node_get_list_type(list) == CMARK_ORDERED_LIST;
  bool loose = cmark_node_get_list_tight(list) == 0;
  int number = cmark_node_get_list_start(list);
  std::string delimiter = cmark_node_get_list_delim(list) == CMARK_PAREN_DELIM ? ")" : ".";
  std::vector<cmark_node*> items = ChildrenOf(list);
  // Sized for the last number plus delimiter and blank, so that all items align. A list of 3 items
  // starting at 8 ends at 10: width 4, with markers "8.  ", "9.  " and "10. ".
  int markerWidth =
      ordered
          ? static_cast<int>(std::to_string(number + static_cast<int>(items.size()) - 1).size()) + 2
          : 2;
  bool atFirst = true;
  for (cmark_node* item : items) {
    if (!atFirst && loose) AddGap(rest, lines);
    std::string marker = ordered ? std::to_string(number++) + delimiter : "-";
    marker += Blanks(markerWidth - static_cast<int>(marker.size()));
    // Further lines are indented by the marker's full width, which puts them under the item's
    // text.
    LayChildren(item, (atFirst ? first : rest) + marker, rest + Blanks(markerWidth), loose, lines);
    atFirst = false;
  }
}

void BlockLayout::LayCode(cmark_node* code, const std::string& prefix,
                          std::vector<TextRun>& lines) {
  for (std::string_view line : CodeLines(LiteralOf(code))) {
    // Code lines are never wrapped and keep their own blanks, so a long one may run past the
    // width.
    lines.push_back({{prefix + "  " + std::string(line), std::nullopt}});
  }
}

// Works in two passes, since a column's width is known only after all its cells are rendered: the
// first collects rows and widths, the second pads and writes.
void BlockLayout::LayTable(cmark_node* table, const std::string& prefix,
                           std::vector<TextRun>& lines) {
  std::vector<std::vector<TextRun>> rows;
  std::vector<bool> header;
  std::size_t columns = cmark_gfm_extensions_get_table_columns(table);
  for (cmark_node* row : ChildrenOf(table)) {
    std::vector<TextRun> cells;
    for (cmark_node* cell : ChildrenOf(row)) {
      TextRun run;
      // The huge width leaves hard breaks as the only cause of a second line. Those lines are
      // joined with a blank, because a table row takes exactly one line.
      for (const TextRun& line : WrapRun(inlines_.Render(cell), 1 << 20)) {
        if (!run.empty()) AppendPiece(run, {" ", std::nullopt});
        for (const TextPiece& piece : line) AppendPiece(run, piece);
      }
      cells.push_back(std::move(run));
    }
    cells.resize(std::max(columns, cells.size()));
    columns = cells.size();
    rows.push_back(std::move(cells));
    header.push_back(cmark_gfm_extensions_get_table_row_is_header(row) != 0);
  }
  // Starts at 1 so that a column of empty cells still gets a dash under the header.
  std::vector<int> widths(columns, 1);
  for (const auto& cells : rows) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      widths[column] = std::max(widths[column], DisplayWidth(cells[column]));
    }
  }
  const std::uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(table);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    TextRun line{{prefix, std::nullopt}};
    for (std::size_t column = 0; column < columns; ++column) {
      int space = widths[column] - DisplayWidth(rows[r][column]);
      char align = alignments != nullptr && column < cmark_gfm_extensions_get_table_columns(table)
                       ? static_cast<char>(alignments[column])
                       : 'l';
      // With 5 columns to spare, a centred cell gets 2 before and 3 after, a right-aligned one 5
      // before, and any other alignment 5 after.
      int before = align == 'r' ? space : align == 'c' ? space / 2 : 0;
      if (column > 0) AppendPiece(line, {"  ", std::nullopt});
      AppendPiece(line, {Blanks(before), std::nullopt});
      for (const TextPiece& piece : rows[r][column]) AppendPiece(line, piece);
      // The last column is not padded on the right, which would only leave blanks at the line's
      // end.
      if (column + 1 < columns) AppendPiece(line, {Blanks(space - before), std::nullopt});
    }
    lines.push_back(std::move(line));
    if (header[r]) {
      std::string rule = prefix;
      for (std::size_t column = 0; column < columns; ++column) {
        if (column > 0) rule += "  ";
        rule += std::string(static_cast<std::size_t>(widths[column]), '-');
      }
      lines.push_back({{rule, std::nullopt}});
    }
  }
}

}  // namespace kolt
