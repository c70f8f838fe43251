// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "layout/topic_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "viewer/viewer_testing.h"

namespace kolt {
namespace {

using testing::LineTexts;
using testing::TopicBuilder;
using Lines = std::vector<std::string>;

// Width 0 to the edge is filled word by word: a newline inside a wrapped paragraph acts as a
// blank, the one that opens the second paragraph gives the empty line, and the blanks where a line
// breaks are dropped while double blanks inside a line stay.
TEST(TopicLayoutTest, WrappedParagraphsAreReflowedToTheWidth) {
  auto topic = TopicBuilder()
                   .Wrapped("The quick brown fox\njumps over the lazy dog.")
                   .Wrapped("\nSecond  paragraph, blanks  kept.")
                   .Build();
  struct Case {
    int Width;
    Lines Expected;
  };
  // Width 30 is an exact fit, since "The quick brown fox jumps over" takes 30 columns. At 9,
  // "paragraph," is one column too wide, so it is cut after nine and its comma starts the next
  // line, where " blanks" still fits behind it. At 4, "brown" does not join the left-over "k" but
  // starts its own line before it is cut.
  const Case cases[] = {
      {80,
       {"The quick brown fox jumps over the lazy dog.", "", "Second  paragraph, blanks  kept."}},
      {30,
       {"The quick brown fox jumps over", "the lazy dog.", "", "Second  paragraph, blanks",
        "kept."}},
      {20,
       {"The quick brown fox", "jumps over the lazy", "dog.", "", "Second  paragraph,",
        "blanks  kept."}},
      {9,
       {"The quick", "brown fox", "jumps", "over the", "lazy dog.", "", "Second", "paragraph",
        ", blanks", "kept."}},
      {4, {"The",  "quic", "k",    "brow", "n",    "fox",  "jump", "s",    "over", "the",  "lazy",
           "dog.", "",     "Seco", "nd",   "para", "grap", "h,",   "blan", "ks",   "kept", "."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineTexts(LayoutTopic(TopicRecord(*topic).View(), c.Width)), c.Expected)
        << "width " << c.Width;
  }
}

TEST(TopicLayoutTest, UnwrappedLinesStayAsWrittenAndCarryOnlyTheOverflow) {
  auto topic =
      TopicBuilder().Wrapped("Keys:").Unwrapped("\n  F1    Help\n  Alt+X Exit the program").Build();
  EXPECT_EQ(LineTexts(LayoutTopic(TopicRecord(*topic).View(), 80)),
            (Lines{"Keys:", "", "  F1    Help", "  Alt+X Exit the program"}));
  // Unwrapped text is cut at the column, not at a word: "  Alt+X Exit" fills all 12 columns, and
  // the rest keeps its leading blank, which a wrapped paragraph would drop.
  EXPECT_EQ(LineTexts(LayoutTopic(TopicRecord(*topic).View(), 12)),
            (Lines{"Keys:", "", "  F1    Help", "  Alt+X Exit", " the program"}));
}

TEST(TopicLayoutTest, TabsShowAsBlanksToTheNextMultipleOfEight) {
  auto topic = TopicBuilder()
                   .Unwrapped(" a\tb\n\tc\n 123456\tx\n 12345678\ty")
                   .Wrapped("one\ttwo three")
                   .Build();
  // A tab gives at least one blank: after the 7 columns of " 123456" it adds one to reach column
  // 8, and after the 9 of " 12345678" it adds seven to reach 16.
  EXPECT_EQ(
      LineTexts(LayoutTopic(TopicRecord(*topic).View(), 80)),
      (Lines{" a      b", "        c", " 123456 x", " 12345678       y", "one     two three"}));
  // A tab that would pass the edge stops there; in a wrapped paragraph it
  // belongs to its word.
  EXPECT_EQ(
      LineTexts(LayoutTopic(TopicRecord(*topic).View(), 12)),
      (Lines{" a      b", "        c", " 123456 x", " 12345678   ", "y", "one     two", "three"}));
}

TEST(TopicLayoutTest, CrossReferencesAreFoundOnTheScreenAndNotBrokenAtTheirBlanks) {
  auto topic = TopicBuilder()
                   .Wrapped("See {the whole index|20} and {Exit|30}.")
                   .Unwrapped("  {Open|40}")
                   .Build();
  LaidOutTopic wide = LayoutTopic(TopicRecord(*topic).View(), 80);
  EXPECT_EQ(LineTexts(wide), (Lines{"See the whole index and Exit.", "  Open"}));
  ASSERT_EQ(wide.CrossRefs.size(), 3u);
  EXPECT_EQ(wide.CrossRefs[0].Target, 20);
  // A span is line, first column and the column after the last: "See " takes 0 to 3, and the 15
  // columns of the shown text run from 4 up to 19.
  EXPECT_EQ(wide.CrossRefs[0].Spans, (std::vector<ScreenSpan>{{0, 4, 19}}));
  EXPECT_EQ(wide.CrossRefs[1].Spans, (std::vector<ScreenSpan>{{0, 24, 28}}));
  // Entries count from 1 over the whole topic, across paragraphs, so the third mark is entry 3 at
  // index 2.
  EXPECT_EQ(wide.CrossRefs[2].Entry, 3);
  EXPECT_EQ(wide.CrossRefs[2].Spans, (std::vector<ScreenSpan>{{1, 2, 6}}));

  // The blanks of a cross-reference's text are not places to break a line:
  // it moves whole to the next line, and is cut only where it is wider.
  LaidOutTopic narrow = LayoutTopic(TopicRecord(*topic).View(), 16);
  EXPECT_EQ(LineTexts(narrow), (Lines{"See", "the whole index", "and Exit.", "  Open"}));
  EXPECT_EQ(narrow.CrossRefs[0].Spans, (std::vector<ScreenSpan>{{1, 0, 15}}));
  EXPECT_EQ(narrow.CrossRefs[1].Spans, (std::vector<ScreenSpan>{{2, 4, 8}}));
  LaidOutTopic tiny = LayoutTopic(TopicRecord(*topic).View(), 10);
  EXPECT_EQ(tiny.CrossRefs[0].Spans, (std::vector<ScreenSpan>{{1, 0, 10}, {2, 0, 5}}));
}

TEST(TopicLayoutTest, CrossReferencesOutsideTheTextOrShowingNothingAreLeftOut) {
  auto topic = TopicBuilder().Wrapped("Short text").Build();  // 11 bytes
  // Each entry below is its target, an offset counted from 1 and a length in bytes.
  topic->SetCrossRefCount(5);
  topic->AssignCrossRef(1, {1, 0, 3});    // before the text
  topic->AssignCrossRef(2, {2, 12, 1});   // after it
  topic->AssignCrossRef(3, {3, 1, 0});    // shows nothing
  topic->AssignCrossRef(4, {4, 11, 1});   // only the final blank, which is not shown
  topic->AssignCrossRef(5, {5, 7, 200});  // runs past the end: cut at it
  LaidOutTopic layout = LayoutTopic(TopicRecord(*topic).View(), 80);
  ASSERT_EQ(layout.CrossRefs.size(), 1u);
  // The entry keeps its own number although the four before it are dropped, so it can't be used as
  // an index into CrossRefs.
  EXPECT_EQ(layout.CrossRefs[0].Entry, 5);
  // Offset 7 is the "t" at column 6, and the length of 200 is cut to the end of the shown text at
  // column 10.
  EXPECT_EQ(layout.CrossRefs[0].Spans, (std::vector<ScreenSpan>{{0, 6, 10}}));
}

TEST(TopicLayoutTest, DecodedCharactersTakeTheirColumns) {
  // The lone byte 0x82 is not valid UTF-8 and shows as "é", while the multi-byte sequences decode
  // to one character each; both kinds may stand in one text.
  auto topic = TopicBuilder().Wrapped("caf\x82 na\xC3\xAFve \xE4\xB8\xAD\xE6\x96\x87 x").Build();
  EXPECT_EQ(LineTexts(LayoutTopic(TopicRecord(*topic).View(), 80)), (Lines{"café naïve 中文 x"}));
  LaidOutTopic narrow = LayoutTopic(TopicRecord(*topic).View(), 6);
  EXPECT_EQ(LineTexts(narrow), (Lines{"café", "naïve", "中文 x"}));
  const ScreenLine& wide = narrow.Lines[2];
  // Column and TextOffset move apart here: the first wide character takes two columns but three
  // bytes. The text before it is 12 bytes long, so the second begins at byte 15 and column 2, and
  // "x" follows at column 5 after 4 columns and a blank.
  EXPECT_EQ(wide.Characters[1].Column, 2);
  EXPECT_EQ(wide.Characters[1].TextOffset, 15);
  EXPECT_EQ(wide.Characters[3].Column, 5);
}

TEST(TopicLayoutTest, LinesKnowWhereTheyBeginInTheText) {
  auto topic = TopicBuilder().Wrapped("one two three").Wrapped("\nfour").Build();
  LaidOutTopic layout = LayoutTopic(TopicRecord(*topic).View(), 8);
  ASSERT_EQ(LineTexts(layout), (Lines{"one two", "three", "", "four"}));
  // "one two three" is 13 bytes and its paragraph's end takes one more, so the second paragraph
  // begins at 14 with the newline that makes the empty line, and "four" at 15.
  const std::int32_t starts[] = {0, 8, 14, 15};
  for (int line = 0; line < 4; ++line) {
    EXPECT_EQ(layout.Lines[static_cast<std::size_t>(line)].TextOffset, starts[line]) << line;
    EXPECT_EQ(LineAtOffset(layout, starts[line]), line);
  }
  EXPECT_EQ(LineAtOffset(layout, 10), 1);
  EXPECT_EQ(LineAtOffset(layout, 7), 0);  // the blank where the line is broken
  // The last argument is a length, not an end: 9 bytes from offset 4 are "two three". The blank at
  // the break is on neither line, so no span covers it.
  EXPECT_EQ(SpansOfText(layout, 4, 9), (std::vector<ScreenSpan>{{0, 4, 7}, {1, 0, 5}}));
}

// The first line alone, as a title takes it, is the first line of the
// whole layout: random paragraphs of every kind of byte, at many widths.
TEST(TopicLayoutTest, TheFirstLineAloneIsTheWholeLayoutsFirstLine) {
  // Some pieces are cut short on purpose of the mix: "\xC3" or "\xE4\xB8" is invalid alone but
  // becomes a whole character when "\x82" happens to follow. The run of 130 blanks is wider than
  // the widest layout tried.
  const std::vector<std::string> pieces = {"a",
                                           "word",
                                           " ",
                                           "  ",
                                           "\t",
                                           "\r",
                                           "\xFF",
                                           "\x82",
                                           "\xC3\xA9",
                                           "\xE4\xB8\xAD",
                                           "\xF0\x9F\x98\x80",
                                           "\xE4\xB8",
                                           "\xC3",
                                           "\x01",
                                           std::string(30, 'x'),
                                           std::string(9, ' '),
                                           std::string(130, ' ')};
  // The seed is fixed and the engine's sequence is set by the standard, so a failing round comes
  // back on each run.
  std::mt19937 random(27);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    std::size_t count = random() % 200;
    for (std::size_t i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    const ParagraphView paragraph{random() % 2 == 0, text};
    // Even rounds use widths 1 to 12, where words and wide characters are often cut; odd ones go
    // up to 120.
    const int width = static_cast<int>(1 + random() % (round % 2 == 0 ? 12 : 120));
    LaidOutTopic whole = LayoutText({&paragraph, 1}, {}, width);
    // The last argument limits the layout to one line.
    LaidOutTopic first = LayoutText({&paragraph, 1}, {}, width, 1);
    SCOPED_TRACE(::testing::Message() << "round " << round << " width " << width);
    // Both layouts must agree on having no line at all; the assertion also guards the front()
    // calls below, as whole has a line whenever first does.
    ASSERT_EQ(first.Lines.size(), std::min<std::size_t>(whole.Lines.size(), 1));
    if (first.Lines.empty()) continue;
    const ScreenLine& expected = whole.Lines.front();
    const ScreenLine& line = first.Lines.front();
    EXPECT_EQ(line.TextOffset, expected.TextOffset);
    // Must stop the test on a mismatch, because the loop indexes both lines by the length of one.
    ASSERT_EQ(line.Characters.size(), expected.Characters.size());
    for (std::size_t i = 0; i < line.Characters.size(); ++i) {
      EXPECT_EQ(line.Characters[i].Glyph, expected.Characters[i].Glyph);
      EXPECT_EQ(line.Characters[i].Column, expected.Characters[i].Column);
      EXPECT_EQ(line.Characters[i].Columns, expected.Characters[i].Columns);
      EXPECT_EQ(line.Characters[i].TextOffset, expected.Characters[i].TextOffset);
    }
  }
}

}  // namespace
}  // namespace kolt
