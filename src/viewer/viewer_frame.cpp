// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/viewer_frame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "common/short_string.h"
#include "layout/character_decoding.h"

namespace kolt {
namespace {

// Draws a session into a grid of character cells, which is then the whole picture for the screen
// to paint. RenderFrame makes a new Frame from the session's size, fills the text rows according
// to the mode, and writes the status line or the search prompt over the bottom row last. The
// session is only read. Text is measured in display columns rather than bytes, and a character two
// columns wide takes a cell with its glyph and then a cell with glyph 0.
constexpr std::string_view kTopicHints =
    "Tab link  Enter follow  Bksp back  i index  / search  q quit";
constexpr std::string_view kIndexHints = "Index: Enter opens the topic, Esc returns";
constexpr std::string_view kSearchPrompt = "Search: ";
constexpr std::string_view kBackSearchPrompt = "Search back: ";
// FittingHints splits the topic hints at these two blanks, so a hint may hold single blanks only
// ("Tab link"), and the one for quitting must stay last in the list.
constexpr std::string_view kHintSeparator = "  ";

// Bytes, characters and columns can all differ in number, so fitting and placing text must go by
// this count and not by size().
int TextColumns(std::string_view text) {
  int columns = 0;
  while (!text.empty()) {
    DecodedCharacter decoded = DecodeTextCharacter(text);
    columns += DisplayColumns(decoded.Glyph);
    text.remove_prefix(decoded.ByteCount);
  }
  return columns;
}

// Puts UTF-8 text on a row from a column on, as far as the end column;
// returns the column after it.
int PutText(Frame& frame, int row, int column, std::string_view text, CellStyle style,
            int endColumn) {
  while (!text.empty()) {
    DecodedCharacter decoded = DecodeTextCharacter(text);
    text.remove_prefix(decoded.ByteCount);
    int columns = DisplayColumns(decoded.Glyph);
    // A wide character is not split at the edge: at column 79 with end column 80 it would need
    // column 80 too, so the text stops before it.
    if (column + columns > endColumn) break;
    frame.At(row, column) = {decoded.Glyph, style};
    // Glyph 0 marks the right half of a wide character, which RowText leaves out.
    if (columns == 2) frame.At(row, column + 1) = {0, style};
    column += columns;
  }
  return column;
}

void StyleSpans(Frame& frame, const std::vector<ScreenSpan>& spans, int topLine, int rows,
                CellStyle style) {
  for (const ScreenSpan& span : spans) {
    int row = span.Line - topLine;
    if (row < 0 || row >= rows) continue;
    for (int column = span.FirstColumn; column < std::min(span.EndColumn, frame.Width());
         ++column) {
      frame.At(row, column).Style = style;
    }
  }
}

void RenderTopicText(Frame& frame, const HelpSession& session) {
  const LaidOutTopic& layout = session.Layout();
  // The session's row count is held to the frame's height, so that no row outside the grid is
  // written.
  int rows = std::min(session.TextRows(), frame.Height());
  for (int row = 0; row < rows; ++row) {
    auto line = static_cast<std::size_t>(session.TopLine() + row);
    if (line >= layout.Lines.size()) break;
    for (const ScreenCharacter& character : layout.Lines[line].Characters) {
      if (character.Column + character.Columns > frame.Width()) break;
      frame.At(row, character.Column).Glyph = character.Glyph;
      if (character.Columns == 2) frame.At(row, character.Column + 1).Glyph = 0;
    }
  }
  // The order decides which style wins where spans overlap: a match covers a cross-reference, and
  // the selected cross-reference covers both.
  for (const LaidOutCrossRef& crossRef : layout.CrossRefs) {
    StyleSpans(frame, crossRef.Spans, session.TopLine(), rows, CellStyle::kCrossRef);
  }
  StyleSpans(frame, session.MatchSpans(), session.TopLine(), rows, CellStyle::kMatch);
  if (std::optional<std::size_t> selected = session.Selected()) {
    StyleSpans(frame, layout.CrossRefs[*selected].Spans, session.TopLine(), rows,
               CellStyle::kSelected);
  }
}

// The number is set right in five columns, enough for 65535, so the titles line up at column 8:
// context number 42 gives "    42  " before the title. The eight characters and the closing null
// fit the buffer.
std::string IndexRowText(const IndexRow& row) {
  std::array<char, 16> number{};
  std::snprintf(number.data(), number.size(), " %5u  ", unsigned{row.ContextNumber});
  return std::string(number.data()) + row.Title;
}

void RenderIndex(Frame& frame, const HelpSession& session) {
  const IndexList& index = session.Index();
  int rows = std::min(session.TextRows(), frame.Height());
  for (int row = 0; row < rows; ++row) {
    auto entry = static_cast<std::size_t>(index.TopRow() + row);
    if (entry >= index.Rows().size()) break;
    bool selected = static_cast<int>(entry) == index.Selected();
    CellStyle style = selected ? CellStyle::kSelected : CellStyle::kText;
    // The whole row is styled first, so the selection reaches the right edge even when the title
    // is short.
    if (selected) {
      for (int column = 0; column < frame.Width(); ++column) frame.At(row, column).Style = style;
    }
    PutText(frame, row, 0, IndexRowText(index.Rows()[entry]), style, frame.Width());
  }
}

std::string TopicPosition(const HelpSession& session) {
  const HelpTopic& topic = session.Document().Topics()[session.CurrentTopic()];
  std::string position;
  if (!topic.ContextNumbers.empty()) {
    position = "Topic " + std::to_string(topic.ContextNumbers.front()) + " ";
  }
  auto lines = session.Layout().Lines.size();
  return position +
         std::to_string(std::min(static_cast<std::size_t>(session.TopLine()) + 1, lines)) + "/" +
         std::to_string(lines);
}

// As much of the text as fits the columns, cut after a word where it can be.
std::string_view FittingPrefix(std::string_view text, int columns) {
  // Text that goes on from here is too wide, so the loop below stops before its end and text[fits]
  // is the first character left out.
  if (TextColumns(text) <= columns) return text;
  std::size_t fits = 0;
  int used = 0;
  while (fits < text.size()) {
    DecodedCharacter decoded = DecodeTextCharacter(text.substr(fits));
    used += DisplayColumns(decoded.Glyph);
    if (used > columns) break;
    fits += decoded.ByteCount;
  }
  std::string_view prefix = text.substr(0, fits);
  // "Enter follows" in 8 columns gives the prefix "Enter fo", cut back to "Enter"; in 5 columns
  // the next character is a blank, so "Enter" is already whole. A first word wider than the
  // columns has no blank to cut at and is split.
  std::size_t cut = text[fits] == ' ' ? fits : prefix.rfind(' ');
  std::size_t wordEnd = prefix.find_last_not_of(' ', cut);
  return wordEnd == std::string_view::npos ? prefix : prefix.substr(0, wordEnd + 1);
}

// As many whole hints from the start of the list as fit the columns, and
// the last one (how to quit) whenever it fits at all, since a user in a
// narrow terminal must still learn how to leave: a hint cut short ("/"
// without "search") would tell nothing.
std::string FittingHints(std::string_view hints, int columns) {
  std::size_t lastStart = hints.rfind(kHintSeparator);
  if (lastStart == std::string_view::npos) {
    return TextColumns(hints) <= columns ? std::string(hints) : std::string();
  }
  std::string_view last = hints.substr(lastStart + kHintSeparator.size());
  std::string_view others = hints.substr(0, lastStart);
  // The place of the last hint and its separator is set aside first; the other hints share what
  // remains. In 30 columns the topic hints leave 30 - 6 - 2 = 22, just enough for "Tab link  Enter
  // follow", and "q quit" follows.
  int room = columns - TextColumns(last) - static_cast<int>(kHintSeparator.size());
  if (room < 0) return TextColumns(last) <= columns ? std::string(last) : std::string();
  std::size_t end = 0;
  while (end < others.size()) {
    // `end` stands at the separator after the hints taken so far, so the search starts behind it,
    // or it would find the same one again.
    std::size_t next = others.find(kHintSeparator, end == 0 ? 0 : end + kHintSeparator.size());
    if (next == std::string_view::npos) next = others.size();
    if (TextColumns(others.substr(0, next)) > room) break;
    end = next;
  }
  if (end == 0) return std::string(last);
  return JoinString({others.substr(0, end), kHintSeparator, last});
}

// The left text from the second column on; the right text, when there is
// room for it, ends a column before the edge and cuts the left one short.
void RenderStatus(Frame& frame, std::string_view left, std::string_view right,
                  bool leftIsHints = false) {
  int row = frame.Height() - 1;
  for (int column = 0; column < frame.Width(); ++column) {
    frame.At(row, column) = {U' ', CellStyle::kStatus};
  }
  int leftEnd = frame.Width() - 1;
  int rightColumns = TextColumns(right);
  // The two extra columns are the blank at each edge. At width 80 a right text of 15 columns
  // starts at column 64 and ends at 78, and leftEnd becomes 62, which leaves two blanks between
  // the texts.
  if (!right.empty() && rightColumns + 2 <= frame.Width()) {
    int rightStart = frame.Width() - 1 - rightColumns;
    PutText(frame, row, rightStart, right, CellStyle::kStatus, frame.Width());
    leftEnd = std::max(1, rightStart - 2);
  }
  // Hints are dropped whole, whereas a message or prompt may be cut after a word.
  std::string shown =
      leftIsHints ? FittingHints(left, leftEnd - 1) : std::string(FittingPrefix(left, leftEnd - 1));
  PutText(frame, row, 1, shown, CellStyle::kStatus, leftEnd);
}

void RenderPrompt(Frame& frame, const std::string& query, bool backward) {
  std::string_view label = backward ? kBackSearchPrompt : kSearchPrompt;
  std::string_view shown = query;
  // The label is ASCII, so its size is its width. At width 40 "Search: " leaves 30 columns, and
  // label and query together then fill at most the 38 that RenderStatus allows, so the end of the
  // query is not cut off again.
  int room = frame.Width() - 2 - static_cast<int>(label.size());
  // A query too long for the line shows its end, where the typing is.
  while (!shown.empty() && TextColumns(shown) > room) {
    shown.remove_prefix(DecodeTextCharacter(shown).ByteCount);
  }
  std::string line = std::string(label) + std::string(shown);
  RenderStatus(frame, line, {});
  // The cursor stands just after the typed text, held to the last column when the frame is too
  // narrow for the label.
  frame.CursorColumn = std::min(frame.Width() - 1, 1 + TextColumns(line));
}

}  // namespace

// A frame has at least one cell, so the bottom row used for the status exists even for a size of
// 0. The cell count reads width_ and height_, which must therefore be initialized before cells_.
Frame::Frame(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

// Cells lie row after row: at width 80, row 2 and column 5 is cell 165. The caller must keep both
// within the frame, as nothing is checked here.
std::size_t Frame::CellIndex(int row, int column) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
         static_cast<std::size_t>(column);
}

FrameCell& Frame::At(int row, int column) {
  return cells_[CellIndex(row, column)];
}
const FrameCell& Frame::At(int row, int column) const {
  return cells_[CellIndex(row, column)];
}

std::string Frame::RowText(int row) const {
  std::string text;
  for (int column = 0; column < width_; ++column) {
    char32_t glyph = At(row, column).Glyph;
    if (glyph != 0) AppendUtf8(text, glyph);
  }
  // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string Frame::RowStyles(int row) const {
  // The letters are indexed by the value of CellStyle, so they must follow its order, and a new
  // style needs a letter here.
  static constexpr std::array<char, 5> kLetters = {'.', 'x', 'S', 'm', 's'};
  std::string styles;
  for (int column = 0; column < width_; ++column) {
    styles.push_back(kLetters[static_cast<std::size_t>(At(row, column).Style)]);
  }
  return styles;
}

Frame RenderFrame(const HelpSession& session) {
  Frame frame(session.Width(), session.Height());
  switch (session.Mode()) {
    case ViewerMode::kTopic: {
      RenderTopicText(frame, session);
      // The hints show only while there is no message, and the flag tells RenderStatus which way
      // to shorten the text.
      bool hints = session.Message().empty();
      RenderStatus(frame, hints ? kTopicHints : session.Message(), TopicPosition(session), hints);
      break;
    }
    case ViewerMode::kIndex: {
      RenderIndex(frame, session);
      const IndexList& index = session.Index();
      std::string_view left = session.Message().empty() ? kIndexHints : session.Message();
      RenderStatus(
          frame, left,
          std::to_string(index.Selected() + 1) + "/" + std::to_string(index.Rows().size()));
      break;
    }
    // The topic stays visible above the prompt, which takes the place of the hints and the
    // position.
    case ViewerMode::kSearchPrompt:
      RenderTopicText(frame, session);
      RenderPrompt(frame, session.Query(), session.PromptSearchesBack());
      break;
  }
  return frame;
}

}  // namespace kolt
