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

// Fills screen lines of a width one character at a time. A line's
// characters are reserved when its first one comes, as many as the width
// or as the text holds up to where its line must end, whichever is fewer,
// so that a line costs one allocation.
class LineBuilder {
 public:
  LineBuilder(int width, std::size_t mostLines, std::vector<ScreenLine>& lines)
      : width_(width), mostLines_(mostLines), lines_(lines) {}

  void Start(std::int32_t offset) {
    line_ = ScreenLine{offset, {}};
    column_ = 0;
  }
  // Ends the line and starts the next one at offset.
  void Break(std::int32_t offset) {
    if (!Full()) lines_.push_back(std::move(line_));
    Start(offset);
  }
  // Ends the paragraph's last line, which a final line end may have left empty.
  void EndParagraph() {
    if (!Empty() && !Full()) lines_.push_back(std::move(line_));
  }
  // Whether the lines asked for are all laid out.
  bool Full() const { return lines_.size() >= mostLines_; }
  // The text offset that the line being filled ends at the latest.
  void EndsBy(std::int32_t offset) { endsBy_ = offset; }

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
    std::vector<ScreenCharacter>& characters = line_.Characters;
    if (characters.capacity() == 0) {
      auto ahead = static_cast<std::size_t>(std::max(endsBy_ - offset, 1));
      characters.reserve(std::min(static_cast<std::size_t>(width_), ahead));
    }
    characters.push_back({glyph, static_cast<std::uint16_t>(column_), columns, offset});
    column_ += columns;
  }

  int width_;
  std::size_t mostLines_;
  std::vector<ScreenLine>& lines_;
  ScreenLine line_;
  int column_ = 0;
  std::int32_t endsBy_ = 0;
};

// A paragraph's text and where it starts in the topic's.
struct ParagraphText {
  std::string_view Bytes;
  std::int32_t Base = 0;

  // The text offset that a line starting at `offset` ends by: that of the
  // next line end, else the paragraph's end.
  std::int32_t LineEndAfter(std::int32_t offset) const {
    std::size_t end = Bytes.find(kLineEndByte, static_cast<std::size_t>(offset - Base));
    return Base + static_cast<std::int32_t>(std::min(end, Bytes.size()));
  }
};

// The characters of a paragraph that decide its lines, all but for a first
// line alone: a line takes at most one character a column, and so is
// decided, on its own or by the next word's not fitting, within the first
// width + 1 characters.
std::size_t DecidingGlyphs(int width, std::size_t mostLines) {
  if (mostLines != 1) return static_cast<std::size_t>(-1);
  return static_cast<std::size_t>(width) + 1;
}

// The first `mostGlyphs` glyphs of the text, or more: those of the bytes
// that hold them, as a character takes at most 4 bytes and decodes as it
// does in the whole text when its bytes all lie inside.
void DecodeFirstGlyphs(std::string_view text, std::int32_t base, std::size_t mostGlyphs,
                       std::vector<TextGlyph>& glyphs) {
  if (mostGlyphs == static_cast<std::size_t>(-1)) {
    DecodeParagraph(text, base, glyphs);
    return;
  }
  DecodeParagraph(text.substr(0, 4 * (mostGlyphs + 1)), base, glyphs);
  if (glyphs.size() > mostGlyphs) glyphs.resize(mostGlyphs);
  // Blanks at the end would be taken for those before the paragraph's end,
  // which are dropped, where the whole text may have a word after them.
  if (!glyphs.empty() && glyphs.back().Kind == GlyphKind::kBlank) {
    DecodeParagraph(text, base, glyphs);
  }
}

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
void LayWrapped(const std::vector<TextGlyph>& glyphs, ParagraphText text, LineBuilder& line) {
  std::size_t at = 0;
  line.EndsBy(text.LineEndAfter(text.Base));
  while (at < glyphs.size() && !line.Full()) {
    if (glyphs[at].Kind == GlyphKind::kLineEnd) {
      line.Break(glyphs[at].Offset + 1);
      line.EndsBy(text.LineEndAfter(glyphs[at].Offset + 1));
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

void LayUnwrapped(const std::vector<TextGlyph>& glyphs, ParagraphText text, LineBuilder& line) {
  line.EndsBy(text.LineEndAfter(text.Base));
  for (std::size_t at = 0; at < glyphs.size() && !line.Full(); ++at) {
    const TextGlyph& glyph = glyphs[at];
    if (glyph.Kind == GlyphKind::kLineEnd) {
      line.Break(glyph.Offset + 1);
      line.EndsBy(text.LineEndAfter(glyph.Offset + 1));
    } else {
      line.Put(glyph);
    }
  }
}

std::vector<LaidOutCrossRef> LayOutCrossRefs(std::span<const CrossRefEntry> table,
                                             const LaidOutTopic& layout, std::int32_t textLength) {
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

LaidOutTopic LayoutTopic(const TopicView& topic, int width) {
  return LayoutText(topic.Paragraphs, topic.CrossRefs, width);
}

LaidOutTopic LayoutText(std::span<const ParagraphView> paragraphs,
                        std::span<const CrossRefEntry> crossRefs, int width,
                        std::size_t mostLines) {
  LaidOutTopic layout;
  layout.Width = std::max(width, 1);
  if (mostLines == static_cast<std::size_t>(-1)) {
    // As many lines as the text fills at the width, with one more for each
    // paragraph's last and each line end: enough, most often, that the list
    // never moves.
    std::size_t lines = 0;
    for (const ParagraphView& paragraph : paragraphs) {
      lines += paragraph.Text.size() / static_cast<std::size_t>(layout.Width) + 1 +
               static_cast<std::size_t>(
                   std::count(paragraph.Text.begin(), paragraph.Text.end(), kLineEndByte));
    }
    layout.Lines.reserve(lines);
  }
  LineBuilder line(layout.Width, mostLines, layout.Lines);
  std::int32_t base = 0;
  std::vector<TextGlyph> glyphs;
  for (const ParagraphView& paragraph : paragraphs) {
    if (line.Full()) break;
    ParagraphText text{paragraph.Text, base};
    DecodeFirstGlyphs(text.Bytes, base, DecidingGlyphs(layout.Width, mostLines), glyphs);
    line.Start(base);
    if (paragraph.IsWrapped) {
      LayWrapped(glyphs, text, line);
    } else {
      LayUnwrapped(glyphs, text, line);
    }
    line.EndParagraph();
    base += static_cast<std::int32_t>(paragraph.Text.size());
  }
  layout.CrossRefs = LayOutCrossRefs(crossRefs, layout, base);
  return layout;
}

std::vector<ScreenSpan> SpansOfText(const LaidOutTopic& layout, std::int32_t offset,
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

int LineAtOffset(const LaidOutTopic& layout, std::int32_t offset) {
  auto after = std::upper_bound(
      layout.Lines.begin(), layout.Lines.end(), offset,
      [](std::int32_t value, const ScreenLine& line) { return value < line.TextOffset; });
  return std::max(0, static_cast<int>(after - layout.Lines.begin()) - 1);
}

}  // namespace kolt
