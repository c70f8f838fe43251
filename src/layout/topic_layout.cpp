// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "layout/topic_layout.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "helpformat/topic_text.h"
#include "layout/character_decoding.h"

namespace kolt {
namespace {

constexpr char kBlankByte = ' ';
constexpr char kLineEndByte = 13;
constexpr char kTabByte = 9;
enum class GlyphKind { kVisible, kTab, kBlank, kLineEnd };

int TabColumns(int column) {
  return kTabStop - column % kTabStop;
}

struct TextGlyph {
  char32_t Glyph = U' ';
  std::uint8_t Columns = 1;
  std::int32_t Offset = 0;
  GlyphKind Kind = GlyphKind::kVisible;
};

// Decodes into glyphs, which it clears first.
void DecodeParagraph(std::string_view text, std::int32_t base, std::vector<TextGlyph>& glyphs) {
  glyphs.clear();
  glyphs.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::int32_t offset = base + static_cast<std::int32_t>(at);
    auto byte = static_cast<unsigned char>(text[at]);
    // Printable ASCII is itself, one column wide, in either encoding.
    if (byte > ' ' && byte < 0x7F) {
      glyphs.push_back({byte, 1, offset, GlyphKind::kVisible});
      ++at;
      continue;
    }
    if (text[at] == kTabByte) {
      glyphs.push_back({U' ', 1, offset, GlyphKind::kTab});
      ++at;
      continue;
    }
    if (text[at] == kLineEndByte || text[at] == kBlankByte) {
      GlyphKind kind = text[at] == kLineEndByte ? GlyphKind::kLineEnd : GlyphKind::kBlank;
      glyphs.push_back({U' ', 1, offset, kind});
      ++at;
      continue;
    }
    DecodedCharacter decoded = DecodeTextCharacter(text.substr(at));
    auto columns = static_cast<std::uint8_t>(DisplayColumns(decoded.Glyph));
    glyphs.push_back({decoded.Glyph, columns, offset, GlyphKind::kVisible});
    at += decoded.ByteCount;
  }
}

// Fills screen lines of a width one character at a time.
class LineBuilder {
 public:
  LineBuilder(int width, std::vector<ScreenLine>& lines) : width_(width), lines_(lines) {}

  void Start(std::int32_t offset) {
    line_ = ScreenLine{offset, {}};
    column_ = 0;
  }
  // Ends the line and starts the next one at offset.
  void Break(std::int32_t offset) {
    lines_.push_back(std::move(line_));
    Start(offset);
  }
  // Ends the paragraph's last line, which a final line end may have left empty.
  void EndParagraph() {
    if (!Empty()) lines_.push_back(std::move(line_));
  }

  bool Empty() const { return line_.Characters.empty(); }
  bool Fits(int columns) const { return column_ + columns <= width_; }
  int Column() const { return column_; }

  // Puts the glyph at the end of the line, going on to a new line first when
  // it would pass the edge of a line that holds something. A tab that
  // reaches past the edge stops there.
  void Put(const TextGlyph& glyph) {
    if (glyph.Kind == GlyphKind::kTab) {
      if (!Empty() && column_ >= width_) Break(glyph.Offset);
      int blanks = std::min(TabColumns(column_), std::max(width_ - column_, 1));
      for (int i = 0; i < blanks; ++i) Place(U' ', 1, glyph.Offset);
      return;
    }
    if (!Empty() && !Fits(glyph.Columns)) Break(glyph.Offset);
    Place(glyph.Glyph, glyph.Columns, glyph.Offset);
  }

 private:
  void Place(char32_t glyph, std::uint8_t columns, std::int32_t offset) {
    line_.Characters.push_back({glyph, static_cast<std::uint16_t>(column_), columns, offset});
    column_ += columns;
  }

  int width_;
  std::vector<ScreenLine>& lines_;
  ScreenLine line_;
  int column_ = 0;
};

bool InWord(GlyphKind kind) {
  return kind == GlyphKind::kVisible || kind == GlyphKind::kTab;
}

std::size_t SkipBlanks(const std::vector<TextGlyph>& glyphs, std::size_t at) {
  while (at < glyphs.size() && glyphs[at].Kind == GlyphKind::kBlank) ++at;
  return at;
}

std::size_t SkipWord(const std::vector<TextGlyph>& glyphs, std::size_t at) {
  while (at < glyphs.size() && InWord(glyphs[at].Kind)) ++at;
  return at;
}

// The columns the glyphs take when they start at a column.
int ColumnsOf(const std::vector<TextGlyph>& glyphs, std::size_t first, std::size_t end,
              int column) {
  int start = column;
  for (std::size_t i = first; i < end; ++i) {
    column += glyphs[i].Kind == GlyphKind::kTab ? TabColumns(column) : glyphs[i].Columns;
  }
  return column - start;
}

// Takes the blanks before each word with the word: both go on the line when
// they fit, else the word starts the next line and the blanks are dropped.
void LayWrapped(const std::vector<TextGlyph>& glyphs, LineBuilder& line) {
  std::size_t at = 0;
  while (at < glyphs.size()) {
    if (glyphs[at].Kind == GlyphKind::kLineEnd) {
      line.Break(glyphs[at].Offset + 1);
      ++at;
      continue;
    }
    std::size_t wordStart = SkipBlanks(glyphs, at);
    std::size_t wordEnd = SkipWord(glyphs, wordStart);
    if (wordStart == wordEnd) {  // blanks before a line end or the paragraph's end
      at = wordEnd;
      continue;
    }
    if (!line.Empty() && !line.Fits(ColumnsOf(glyphs, at, wordEnd, line.Column()))) {
      line.Break(glyphs[wordStart].Offset);
      at = wordStart;
    }
    for (; at < wordEnd; ++at) line.Put(glyphs[at]);
  }
}

void LayUnwrapped(const std::vector<TextGlyph>& glyphs, LineBuilder& line) {
  for (const TextGlyph& glyph : glyphs) {
    if (glyph.Kind == GlyphKind::kLineEnd) {
      line.Break(glyph.Offset + 1);
    } else {
      line.Put(glyph);
    }
  }
}

std::vector<LaidOutCrossRef> LayOutCrossRefs(std::span<const CrossRefEntry> table,
                                             const TopicLayout& layout, std::int32_t textLength) {
  std::vector<LaidOutCrossRef> crossRefs;
  for (std::size_t index = 0; index < table.size(); ++index) {
    const CrossRefEntry& stored = table[index];
    auto entry = static_cast<std::int16_t>(index + 1);
    std::optional<ShownRange> range = ShownRangeOf(stored, static_cast<std::size_t>(textLength));
    if (!range || range->Begin == range->End) continue;
    std::vector<ScreenSpan> spans =
        SpansOfText(layout, static_cast<std::int32_t>(range->Begin),
                    static_cast<std::int32_t>(range->End - range->Begin));
    if (spans.empty()) continue;
    crossRefs.push_back({entry, stored.RefValue, std::move(spans)});
  }
  return crossRefs;
}

}  // namespace

std::string ScreenLine::Text() const {
  std::string text;
  text.reserve(Characters.size());
  for (const ScreenCharacter& character : Characters) AppendUtf8(text, character.Glyph);
  return text;
}

TopicLayout LayoutTopic(const TopicView& topic, int width) {
  return LayoutText(topic.Paragraphs, topic.CrossRefs, width);
}

TopicLayout LayoutText(std::span<const ParagraphView> paragraphs,
                       std::span<const CrossRefEntry> crossRefs, int width) {
  TopicLayout layout;
  layout.Width = std::max(width, 1);
  LineBuilder line(layout.Width, layout.Lines);
  std::int32_t base = 0;
  std::vector<TextGlyph> glyphs;
  for (const ParagraphView& paragraph : paragraphs) {
    DecodeParagraph(paragraph.Text, base, glyphs);
    line.Start(base);
    if (paragraph.IsWrapped) {
      LayWrapped(glyphs, line);
    } else {
      LayUnwrapped(glyphs, line);
    }
    line.EndParagraph();
    base += static_cast<std::int32_t>(paragraph.Text.size());
  }
  layout.CrossRefs = LayOutCrossRefs(crossRefs, layout, base);
  return layout;
}

std::vector<ScreenSpan> SpansOfText(const TopicLayout& layout, std::int32_t offset,
                                    std::int32_t length) {
  std::vector<ScreenSpan> spans;
  if (length <= 0) return spans;
  std::int32_t end = offset + length;
  auto lineCount = static_cast<int>(layout.Lines.size());
  for (int line = LineAtOffset(layout, offset); line < lineCount; ++line) {
    const ScreenLine& screenLine = layout.Lines[static_cast<std::size_t>(line)];
    if (screenLine.TextOffset >= end) break;
    ScreenSpan span{line, -1, -1};
    for (const ScreenCharacter& character : screenLine.Characters) {
      if (character.TextOffset < offset || character.TextOffset >= end) continue;
      if (span.FirstColumn < 0) span.FirstColumn = character.Column;
      span.EndColumn = character.Column + character.Columns;
    }
    if (span.FirstColumn >= 0) spans.push_back(span);
  }
  return spans;
}

int LineAtOffset(const TopicLayout& layout, std::int32_t offset) {
  auto after = std::upper_bound(
      layout.Lines.begin(), layout.Lines.end(), offset,
      [](std::int32_t value, const ScreenLine& line) { return value < line.TextOffset; });
  return std::max(0, static_cast<int>(after - layout.Lines.begin()) - 1);
}

}  // namespace kolt
