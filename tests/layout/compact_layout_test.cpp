// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "layout/compact_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kolt {
namespace {

// The compact layout, a screen character each, to compare with LayoutText's.
std::vector<ScreenLine> Expanded(const CompactLayout& layout, std::string_view text) {
  std::vector<ScreenLine> lines;
  for (const CompactLine& line : layout.Lines) {
    if (!line.IsPlain()) {
      // A line that isn't plain is stored in full elsewhere, and Full is its index there. With
      // at(), a wrong index throws and fails the test where [] would read outside the vector.
      lines.push_back(layout.FullLines.at(static_cast<std::size_t>(line.Full)));
      EXPECT_EQ(lines.back().TextOffset, line.First);
      continue;
    }
    // A plain line keeps only where it begins and ends, so its characters are rebuilt from the
    // text, one byte and one column each. In "abc def ghi" a line from 4 to 7 gives d, e, f at
    // columns 0, 1, 2 with text offsets 4, 5, 6; End itself is not part of the line.
    ScreenLine screen{line.First, {}};
    for (std::int32_t at = line.First; at < line.End; ++at) {
      char byte = text[static_cast<std::size_t>(at)];
      // The plain cast is enough because FF is the only byte above ASCII that plain text may hold,
      // and it is shown as a blank.
      char32_t glyph = byte == '\xFF' ? U' ' : static_cast<char32_t>(byte);
      screen.Characters.push_back({glyph, static_cast<std::uint16_t>(at - line.First), 1, at});
    }
    lines.push_back(std::move(screen));
  }
  return lines;
}

// LayoutText is the reference here. The text must be the paragraphs' texts joined in order,
// because the offsets of compact lines count from the start of the whole topic and not of a
// paragraph.
void ExpectSameLayout(std::span<const ParagraphView> paragraphs,
                      std::span<const CrossRefEntry> crossRefs, std::string_view text, int width) {
  LaidOutTopic expected = LayoutText(paragraphs, crossRefs, width);
  CompactLayout compact;
  LayoutCompact(paragraphs, crossRefs, width, compact);
  std::vector<ScreenLine> lines = Expanded(compact, text);
  // Has to stop here on a difference: the loop below uses the same index for both lists and would
  // read past the end of the shorter one. The same holds for the two size checks further down.
  ASSERT_EQ(lines.size(), expected.Lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "line " << i);
    EXPECT_EQ(lines[i].TextOffset, expected.Lines[i].TextOffset);
    ASSERT_EQ(lines[i].Characters.size(), expected.Lines[i].Characters.size());
    for (std::size_t c = 0; c < lines[i].Characters.size(); ++c) {
      const ScreenCharacter& got = lines[i].Characters[c];
      const ScreenCharacter& want = expected.Lines[i].Characters[c];
      EXPECT_EQ(got.Glyph, want.Glyph);
      EXPECT_EQ(got.Column, want.Column);
      EXPECT_EQ(got.Columns, want.Columns);
      EXPECT_EQ(got.TextOffset, want.TextOffset);
    }
  }
  ASSERT_EQ(compact.CrossRefs.size(), expected.CrossRefs.size());
  for (std::size_t i = 0; i < compact.CrossRefs.size(); ++i) {
    EXPECT_EQ(compact.CrossRefs[i].Entry, expected.CrossRefs[i].Entry);
    EXPECT_EQ(compact.CrossRefs[i].Target, expected.CrossRefs[i].Target);
    // The spans say where a reference ends up on the screen, so this also catches a reference that
    // is split differently over wrapped lines.
    EXPECT_EQ(compact.CrossRefs[i].Spans, expected.CrossRefs[i].Spans);
  }
}

TEST(CompactLayoutTest, PlainTextIsPrintableAsciiLineEndsAndTheCrossReferenceBlank) {
  // Puts the odd byte at offset 40, so a check that looked only at the beginning of the text would
  // miss it.
  const std::string longPlain(40, 'a');
  struct Case {
    std::string Text;
    bool Plain;
  };
  // CR is the line end that counts as plain; LF does not, nor do TAB, DEL, or a character of
  // several bytes. Empty text is plain.
  const Case cases[] = {
      {"", true},
      {"Two words.\r  Indented \xFF kept", true},
      {longPlain + "\t", false},
      {longPlain + "\x7F", false},
      {longPlain + "\x01", false},
      {longPlain + "\n", false},
      {"\xC3\xA9", false},
      {longPlain + "\x80" + longPlain, false},
      {std::string(16, '\xFF') + std::string(16, '\r'), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainText(c.Text), c.Plain) << c.Text;
}

// Cases where lines are decided at their edges, at widths around them.
TEST(CompactLayoutTest, EdgesOfLinesAreLaidOutAsTheFullLayout) {
  const std::vector<std::string> texts = {
      "abc def ghi",
      "abc  def   ghi    ",
      "    leading blanks before a word",
      std::string(130, ' ') + "word after many blanks",
      std::string(25, 'x') + " short " + std::string(25, 'y'),
      "a\r\r  \rb   \r",
      "\r",
      "   ",
      "word\xFFwith\xFF"
      "blanks inside",
      "x \xFF\xFF y",
      "ends in blanks before the line end    \rnext",
  };
  for (const std::string& text : texts) {
    for (bool wrapped : {true, false}) {
      // The widths run from below to above the 25-letter words, so those are both broken and kept
      // whole, while the 130 blanks are wider than any of them.
      for (int width = 1; width <= 40; ++width) {
        SCOPED_TRACE(::testing::Message() << '"' << text << "\" width " << width
                                          << (wrapped ? " wrapped" : " unwrapped"));
        // A topic of one paragraph, passed as a span over this one object, so its text is also the
        // whole text.
        const ParagraphView paragraph{wrapped, text};
        ExpectSameLayout({&paragraph, 1}, {}, text, width);
      }
    }
  }
}

// Random topics of plain paragraphs and others, with cross-references
// anywhere in the text, across paragraphs and past its end.
TEST(CompactLayoutTest, RandomTopicsAreLaidOutAsTheFullLayout) {
  const std::vector<std::string> plainPieces = {"a",
                                                "word",
                                                " ",
                                                "  ",
                                                "\r",
                                                "\xFF",
                                                std::string(30, 'x'),
                                                std::string(9, ' '),
                                                std::string(130, ' ')};
  const std::vector<std::string> otherPieces = {
      "\t", "\x82", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xE4\xB8", "\x01"};
  // The fixed seed and the use of remainders in place of library distributions give the same
  // topics on each run, so a round named in a failure can be repeated.
  std::mt19937 random(2727);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> texts(1 + random() % 4);
    for (std::string& text : texts) {
      // About two paragraphs in three use plain pieces only. In the others roughly one piece in
      // four comes from the second list, so plain and full lines get mixed within a topic. A count
      // of 0 leaves the paragraph empty.
      bool plain = random() % 3 != 0;
      std::size_t count = random() % 60;
      for (std::size_t i = 0; i < count; ++i) {
        if (!plain && random() % 4 == 0) {
          text += otherPieces[random() % otherPieces.size()];
        } else {
          text += plainPieces[random() % plainPieces.size()];
        }
      }
    }
    // Cross-reference offsets count through all paragraphs, so the joined text is needed to choose
    // them and to rebuild plain lines.
    std::string whole;
    std::vector<ParagraphView> paragraphs;
    for (const std::string& text : texts) whole += text;
    for (const std::string& text : texts) paragraphs.push_back({random() % 2 == 0, text});
    std::vector<CrossRefEntry> crossRefs(random() % 5);
    for (CrossRefEntry& crossRef : crossRefs) {
      crossRef.RefValue = static_cast<std::uint16_t>(random() % 4);
      // Reaches from 0 to two past the end of the text. The longest topic is 4 paragraphs of 59
      // pieces of 130 bytes, 30680 in all, so the offset still fits 16 signed bits; more or longer
      // pieces could break that.
      crossRef.Offset = static_cast<std::int16_t>(random() % (whole.size() + 3));
      // Up to 39 bytes, and 0 is possible. Offsets are neither sorted nor kept apart, so
      // references may overlap or come out of order.
      crossRef.Length = static_cast<std::uint8_t>(random() % 40);
    }
    // Even rounds use widths of 1 to 12, where most words must be broken, and odd rounds use 1 to
    // 120.
    const int width = static_cast<int>(1 + random() % (round % 2 == 0 ? 12 : 120));
    SCOPED_TRACE(::testing::Message() << "round " << round << " width " << width);
    ExpectSameLayout(paragraphs, crossRefs, whole, width);
  }
}

}  // namespace
}  // namespace kolt
