// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "kolt/help_layout.h"

#include <vector>

#include "common/text_encoding.h"
#include "helpformat/cross_ref_entry.h"
#include "helpformat/topic_view.h"
#include "layout/topic_layout.h"
#include "view_layout.h"

namespace kolt::help {
namespace {

// A screen line as UTF-8, with where each of its characters begins in it.
struct EncodedLine {
  LaidOutLine Line;
  std::vector<std::size_t> CharacterStarts;
};

EncodedLine Encode(const ScreenLine& screen) {
  EncodedLine encoded;
  encoded.Line.TextOffset = screen.TextOffset;
  for (const ScreenCharacter& character : screen.Characters) {
    // Noted before the glyph is appended, so it is the glyph's first byte. For "é" and then "a"
    // the starts are 0 and 2, and the text is 3 bytes long.
    encoded.CharacterStarts.push_back(encoded.Line.Text.size());
    AppendUtf8(encoded.Line.Text, character.Glyph);
  }
  return encoded;
}

// The byte where the first character at or after the column begins.
std::size_t ByteAtColumn(const ScreenLine& screen, const EncodedLine& encoded, int column) {
  for (std::size_t i = 0; i < screen.Characters.size(); ++i) {
    // Relies on the characters being in ascending order of column. Where no character stands at
    // the column, the next one to the right counts: with characters at columns 0 and 4, column 2
    // gives the start of the second.
    if (screen.Characters[i].Column >= column) return encoded.CharacterStarts[i];
  }
  // A column past the last character gives the end of the text, as a span that runs to the end of
  // its line needs.
  return encoded.Line.Text.size();
}

// The screen's lines as UTF-8 and each span's bytes in them.
TopicLayout Encoded(const kolt::LaidOutTopic& screen) {
  TopicLayout layout;
  layout.Width = screen.Width;
  // Kept beside layout.Lines, in the same order, because the spans below still need the character
  // starts, which the result does not carry.
  std::vector<EncodedLine> lines;
  for (const ScreenLine& line : screen.Lines) lines.push_back(Encode(line));
  for (const EncodedLine& line : lines) layout.Lines.push_back(line.Line);
  for (const LaidOutCrossRef& laidOut : screen.CrossRefs) {
    LaidOutCrossReference reference;
    // Entry counts from 1 and Index from 0.
    reference.Index = static_cast<std::size_t>(laidOut.Entry - 1);
    reference.Target = laidOut.Target;
    for (const ScreenSpan& span : laidOut.Spans) {
      const ScreenLine& line = screen.Lines[static_cast<std::size_t>(span.Line)];
      const EncodedLine& encoded = lines[static_cast<std::size_t>(span.Line)];
      reference.Spans.push_back(LayoutSpan{
          static_cast<std::size_t>(span.Line), static_cast<std::size_t>(span.FirstColumn),
          static_cast<std::size_t>(span.EndColumn), ByteAtColumn(line, encoded, span.FirstColumn),
          ByteAtColumn(line, encoded, span.EndColumn)});
    }
    layout.CrossReferences.push_back(std::move(reference));
  }
  return layout;
}

}  // namespace

TopicLayout LayOut(const Topic& topic, int width) {
  std::vector<ParagraphView> paragraphs;
  paragraphs.reserve(topic.Paragraphs.size());
  for (const Paragraph& paragraph : topic.Paragraphs) {
    // The view borrows the paragraph's text, so topic has to stay unchanged until the layout is
    // made.
    paragraphs.push_back(ParagraphView{paragraph.Wrapped, paragraph.Text});
  }
  std::vector<CrossRefEntry> table;
  table.reserve(topic.CrossReferences.size());
  for (const CrossReference& reference : topic.CrossReferences) {
    // The target comes first here, unlike in CrossReference, where it is last.
    table.push_back(CrossRefEntry{reference.Target, reference.Offset, reference.Length});
  }
  return Encoded(LayoutText(paragraphs, table, width));
}

TopicLayout LayOutView(const kolt::TopicView& topic, int width) {
  return Encoded(LayoutTopic(topic, width));
}

}  // namespace kolt::help
