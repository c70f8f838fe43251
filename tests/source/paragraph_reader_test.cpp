// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/paragraph_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/source_fixture.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::HexDump;
using testing::Letters;
using testing::SourceFixture;

// Checks how the text of a topic becomes paragraphs and a list of cross-reference marks, and where
// the size limits lie. ReadTopicText drives the reader as a caller would: it asks for paragraphs
// until none comes, passing the same mark list and text offset to each call, then reads the line
// that stopped it. Tables compare the resulting bytes, marks and next line. The limit tests pair
// the largest input that passes with one just past it, which must print one error and throw
// FatalExit.
const std::string kEnd(EndMarker);

struct ParagraphSeen {
  bool Wrapped;
  std::string Text;
};

// Gathers what one topic leaves behind. Marks and TextOffset run on across its paragraphs, so an
// offset counts from the start of the topic, not of the paragraph.
struct TopicText {
  std::vector<ParagraphSeen> Paragraphs;
  PendingCrossRefList Marks;
  std::int16_t TextOffset = 0;
  std::string NextLine;  // the line that ended the topic, read again
};

// Reads paragraphs the way a topic is compiled: until there is none.
TopicText ReadTopicText(SourceFixture& source, std::int16_t textOffset = 0) {
  TopicText topic;
  topic.TextOffset = textOffset;
  ParagraphReader reader(source.lines(), source.messages());
  // The reader updates both arguments in place; starting over with a new list or offset for each
  // paragraph would lose the running totals.
  while (std::optional<TextParagraph> paragraph =
             reader.ReadNextParagraph(topic.Marks, topic.TextOffset)) {
    topic.Paragraphs.push_back({paragraph->IsWrapped, paragraph->TextBytes});
  }
  // The line that ends a topic is left for the next read, so a following header is not swallowed.
  // At the end of the source this gives EndMarker.
  topic.NextLine = source.lines().ReadSourceLine().str();
  return topic;
}

void ExpectParagraphs(const TopicText& topic, const std::vector<ParagraphSeen>& expected) {
  // Must stop here on a mismatch, since the loop indexes both lists by the expected size.
  ASSERT_EQ(topic.Paragraphs.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "paragraph " << i + 1);
    EXPECT_EQ(topic.Paragraphs[i].Wrapped, expected[i].Wrapped);
    // Compared as dumps so that CR and 0xFF bytes can be read in a failure.
    EXPECT_EQ(HexDump(topic.Paragraphs[i].Text), HexDump(expected[i].Text));
  }
}

struct ParagraphCase {
  const char* Name;
  std::string Source;
  std::vector<ParagraphSeen> Paragraphs;
  std::string NextLine;
};

// A line that starts with a blank keeps its own line end as CR; other lines are wrapped and end
// with a blank. A change between the two starts a new paragraph. Empty lines are held back until
// more text follows and then lead it as CRs: two before "c" give "\r\rc ". If a header or the end
// follows, they are dropped.
TEST(ParagraphReaderTest, SplitsATopicIntoParagraphs) {
  const std::vector<ParagraphCase> cases = {
      {"WrappedLinesJoinedByBlanks",
       "Hello\r\nworld\r\n\r\n.topic B\r\n",
       {{true, "Hello world "}},
       ".topic B"},
      {"IndentedLinesEachEndWithCr", "  one\r\n  two\r\n", {{false, "  one\r  two\r"}}, kEnd},
      {"IndentationChangeStartsAParagraph",
       " a\r\nb\r\n c\r\n",
       {{false, " a\r"}, {true, "b "}, {false, " c\r"}},
       kEnd},
      {"EmptyLinesBecomeLeadingCrs",
       "a\r\n\r\nb\r\n\r\n\r\nc\r\n",
       {{true, "a "}, {true, "\rb "}, {true, "\r\rc "}},
       kEnd},
      {"EmptyLinesBeforeTheNextHeaderAreDropped",
       "a\r\n\r\n\r\n.topic B\r\n",
       {{true, "a "}},
       ".topic B"},
      {"EmptyLinesBeforeTheEndAreDropped", "a\r\n\r\n", {{true, "a "}}, kEnd},
      {"CommentLineActsAsEmptyLine", "a\r\n;note\r\nb\r\n", {{true, "a "}, {true, "\rb "}}, kEnd},
      {"DotInFirstColumnEnds", "a\r\n.anything\r\n", {{true, "a "}}, ".anything"},
      {"Byte26LineEndsLikeTheEnd", "a\r\n\x1A\r\nb\r\n", {{true, "a "}}, kEnd},
      {"TabMakesAWrappedParagraph", "\tx\r\n y\r\n", {{true, "\tx "}, {false, " y\r"}}, kEnd},
      {"IndentedHeaderInsideATopicIsText",
       "a\r\n .topic B\r\n",
       {{true, "a "}, {false, " .topic B\r"}},
       kEnd},
      {"NoParagraphAtAll", "\r\n\r\n.topic B\r\n", {}, ".topic B"},
  };
  for (const ParagraphCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SourceFixture source(c.Source);
    TopicText topic = ReadTopicText(source);
    ExpectParagraphs(topic, c.Paragraphs);
    EXPECT_EQ(topic.NextLine, c.NextLine);
    EXPECT_TRUE(topic.Marks.empty());
  }
}

TEST(ParagraphReaderTest, TextOffsetCountsEveryParagraphOfTheTopic) {
  SourceFixture source("ab\r\n\r\n  c\r\n");
  TopicText topic = ReadTopicText(source, 10);
  // The start value of 10 shows that lengths are added to what the caller passed in.
  EXPECT_EQ(topic.TextOffset, 10 + 3 + 5);  // "ab " and "\r  c\r"
}

TEST(ParagraphReaderTest, FirstMarkOfATopic) {
  SourceFixture source("{Index}\r\n");
  TopicText topic = ReadTopicText(source);
  ExpectParagraphs(topic, {{true, "Index "}});
  // A mark holds its target, the 1-based offset of its shown text and the length of that text. The
  // brace is cut out, so "Index" starts at 1.
  EXPECT_EQ(topic.Marks, (PendingCrossRefList{{"Index", 1, 5}}));
}

// Each line follows the paragraph "abc " and a leading CR, so its text starts
// at offset 5 of the topic and a mark's offset is 5 + its 1-based position.
TEST(ParagraphReaderTest, CutsEveryFormOfMark) {
  struct Case {
    std::string Line;
    std::string Text;  // of the line's paragraph
    PendingCrossRefList Marks;
  };
  // Blanks in a mark's shown text become 0xFF, while blanks outside and in the target stay. In the
  // third row the CR is byte 5, "to a" takes 6 to 9, "b" is 10, the single brace and a blank are
  // 11 and 12, and "c" is 13.
  const std::vector<Case> cases = {
      {"see {the index:Index} now", "\rsee the\xFFindex now ", {{"Index", 10, 9}}},
      {"{a} {b c:T}",
       "\ra b\xFF"
       "c ",
       {{"a", 6, 1}, {"T", 8, 3}}},
      // Marks back to back, a doubled brace between them and text after.
      {"{to a:A}{b}{{ {c:Target} end",
       "\rto\xFF"
       "ab{ c end ",
       {{"A", 6, 4}, {"b", 10, 1}, {"Target", 13, 1}}},
      {"a{{b", "\ra{b ", {}},
      {"{{{x}", "\r{{x} ", {}},
      {"{{x}{y}", "\r{x}y ", {{"y", 9, 1}}},
      {"{{", "\r{ ", {}},
      {"{}", "\r ", {{"", 6, 0}}},
      {"{:Name}", "\r ", {{"Name", 6, 0}}},
      {"{Text:}", "\rText ", {{"", 6, 4}}},
      {"{a:b:c}", "\ra ", {{"b:c", 6, 1}}},
      {"{a{b}c}", "\ra{bc} ", {{"a{b", 6, 3}}},
      {"x}y", "\rx}y ", {}},
      {"{x y:a b}", "\rx\xFFy ", {{"a b", 6, 3}}},
      {"{x\ty}", "\rx\ty ", {{"x\ty", 6, 3}}},
      {"{two  blanks}",
       "\rtwo\xFF\xFF"
       "blanks ",
       {{"two  blanks", 6, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    SourceFixture source("abc\r\n\r\n" + c.Line + "\r\n");
    TopicText topic = ReadTopicText(source);
    ExpectParagraphs(topic, {{true, "abc "}, {true, c.Text}});
    EXPECT_EQ(topic.Marks, c.Marks);
    EXPECT_EQ(source.printed(), "");
  }
}

// What one topic's text does to the run: nothing printed, or the one error.
struct FailureCase {
  const char* Name;
  std::string Source;
  std::string Printed;
  std::int16_t TextOffset = 0;
};

void ExpectFailure(const FailureCase& c) {
  SCOPED_TRACE(c.Name);
  SourceFixture source(c.Source);
  // The fixture lives outside the throwing call, so its output can still be read afterwards.
  EXPECT_THROW(ReadTopicText(source, c.TextOffset), FatalExit);
  EXPECT_EQ(source.printed(), c.Printed);
}

std::string Lines(std::size_t count, const std::string& line) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

TEST(ParagraphReaderTest, MarkWithoutClosingBraceFails) {
  const std::string message =
      "Error: (2): Unterminated topic reference: closing '}' is missing.\r\n";
  // The bad line is the second of the source, hence the (2) in the message.
  for (const char* line : {"x{y", "ab{", "{a}{b", "{{x{"}) {
    ExpectFailure({line, std::string("a\r\n") + line + "\r\n", message});
  }
}

// 16 lines of 253 bytes and their blanks take 4064 bytes of the 4096.
TEST(ParagraphReaderTest, ParagraphHoldsAtMost4096Bytes) {
  const std::string full = Lines(16, Letters(253));
  {
    // 31 letters and their blank fill the remaining 32 bytes exactly.
    SourceFixture source(full + Letters(31) + "\r\n");
    TopicText topic = ReadTopicText(source);
    ASSERT_EQ(topic.Paragraphs.size(), 1u);
    EXPECT_EQ(topic.Paragraphs[0].Text.size(), 4096u);
  }
  {
    // Leading CRs count too: 4094 of them, the "x" and its blank make 4096.
    SourceFixture source(Lines(4094, "") + "x\r\n");
    TopicText topic = ReadTopicText(source);
    ExpectParagraphs(topic, {{true, std::string(4094, '\r') + "x "}});
  }
  const std::string tooLarge = "Error: (%): Topic too large.\r\n";
  auto at = [&](int line) {
    // Works on a copy, so the placeholder is still there for the next call.
    std::string text = tooLarge;
    return text.replace(text.find('%'), 1, std::to_string(line));
  };
  ExpectFailure({"OneLinePast", full + Letters(32) + "\r\n", at(17)});
  ExpectFailure({"EmptyLinesThenOnePast", Lines(4095, "") + "x\r\n", at(4096)});
  ExpectFailure({"EmptyLineOnePast", Lines(4097, "") + "x\r\n", at(4097)});
}

TEST(ParagraphReaderTest, MarkOffsetMustFitSixteenBits) {
  {
    // The mark starts at 32766 + 1, the largest 16-bit value.
    SourceFixture source("{x}\r\n");
    TopicText topic = ReadTopicText(source, 32766);
    EXPECT_EQ(topic.Marks, (PendingCrossRefList{{"x", 32767, 1}}));
    EXPECT_EQ(topic.TextOffset, 32767);  // 32768 does not fit: it stays at the largest
  }
  // The "a" moves the mark to 32768, one too far.
  ExpectFailure({"MarkOnePast", "a{x}\r\n", "Error: (1): Topic too large.\r\n", 32766});
  // 32000 and 1000 bytes of text without marks: a 16-bit sum would wrap round
  // and give the next mark a small offset.
  ExpectFailure({"MarkAfterLongText", Lines(4, Letters(249)) + "\r\n{x}\r\n",
                 "Error: (6): Topic too large.\r\n", 32000});
}

// A line of 126 empty marks is as long as a line can be.
TEST(ParagraphReaderTest, TopicHoldsAtMost13107Marks) {
  std::string marks;
  for (int i = 0; i < 126; ++i) marks += "{}";
  const std::string full = Lines(104, marks);
  {
    SourceFixture source(full + "{}{}{}\r\n");
    EXPECT_EQ(ReadTopicText(source).Marks.size(), 13107u);
  }
  ExpectFailure({"OneMarkTooMany", full + "{}{}{}{}\r\n", "Error: (105): Topic too large.\r\n"});
}

}  // namespace
}  // namespace kolt
