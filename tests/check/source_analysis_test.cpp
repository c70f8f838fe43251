// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The checker library on sources in memory: the outline that a language
// server builds on, and the places of what it reports.

#include "check/source_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolt::check {
namespace {

// "line:column" of a position, for readable failures.
std::string At(const SourcePosition& position) {
  return std::to_string(position.Line) + ":" + std::to_string(position.Column);
}

// The end is exclusive: a five-letter name that starts in column 8 prints as 1:8-1:13.
std::string At(const SourceSpan& span) {
  return At(span.Begin) + "-" + At(span.End);
}

constexpr std::string_view kTwoTopics =
    ".topic Intro, Welcome=12, Save\r\n"
    "Welcome. See {the details:Details}.\r\n"
    "\r\n"
    ".topic Details\r\n"
    "  Back to {Intro}.\r\n";

TEST(SourceOutlineTest, NamesTheirNumbersAndHowTheyWereNumbered) {
  SourceAnalysis analysis = AnalyseSource(kTwoTopics);
  ASSERT_EQ(analysis.Outline.Topics.size(), 2u);
  const OutlineTopic& first = analysis.Outline.Topics[0];
  ASSERT_TRUE(first.Header.has_value());
  EXPECT_EQ(At(*first.Header), "1:1-1:31");
  ASSERT_EQ(first.Names.size(), 3u);
  EXPECT_EQ(first.Names[0].Name, "Intro");
  EXPECT_EQ(At(first.Names[0].Span), "1:8-1:13");
  // A name without a number takes the next one from a counter whose first value is 3.
  EXPECT_EQ(first.Names[0].ContextNumber, 3);
  EXPECT_EQ(first.Names[0].How, Numbering::kCounted);
  EXPECT_FALSE(first.Names[0].NumberSpan.has_value());
  EXPECT_EQ(first.Names[1].Name, "Welcome");
  EXPECT_EQ(first.Names[1].ContextNumber, 12);
  EXPECT_EQ(first.Names[1].How, Numbering::kExplicit);
  ASSERT_TRUE(first.Names[1].NumberSpan.has_value());
  EXPECT_EQ(At(*first.Names[1].NumberSpan), "1:23-1:25");
  // Save gets its number from its name, not from the counter, which would have given 13 after
  // Welcome; the second topic still gets that 13.
  EXPECT_EQ(first.Names[2].ContextNumber, 0xFF03);
  EXPECT_EQ(first.Names[2].How, Numbering::kPredefined);
  ASSERT_TRUE(first.FirstTextLine.has_value());
  EXPECT_EQ(At(*first.FirstTextLine), "2:1-2:36");
  EXPECT_EQ(At(first.End), "4:1");

  const OutlineTopic& second = analysis.Outline.Topics[1];
  EXPECT_EQ(second.Names[0].ContextNumber, 13);  // counting goes on from the explicit 12
  EXPECT_EQ(At(second.End), "6:1");
}

TEST(SourceOutlineTest, MarksWithTheirShownTextAndTarget) {
  SourceAnalysis analysis = AnalyseSource(kTwoTopics);
  ASSERT_EQ(analysis.Outline.Topics.size(), 2u);
  ASSERT_EQ(analysis.Outline.Topics[0].Marks.size(), 1u);
  const OutlineMark& withColon = analysis.Outline.Topics[0].Marks[0];
  // Whole takes in both braces: they stand in columns 14 and 34, so it ends at 35. Shown and
  // TargetSpan leave out the braces and the colon in column 26.
  EXPECT_EQ(At(withColon.Whole), "2:14-2:35");
  EXPECT_EQ(At(withColon.Shown), "2:15-2:26");
  EXPECT_EQ(At(withColon.TargetSpan), "2:27-2:34");
  EXPECT_TRUE(withColon.HasColon);
  EXPECT_EQ(withColon.Target, "Details");
  const OutlineMark& plain = analysis.Outline.Topics[1].Marks.at(0);
  EXPECT_EQ(At(plain.Whole), "5:11-5:18");
  EXPECT_EQ(At(plain.TargetSpan), "5:12-5:17");
  EXPECT_FALSE(plain.HasColon);
  EXPECT_EQ(plain.Target, "Intro");
  EXPECT_TRUE(analysis.Diagnostics.empty());
}

// Marks after cut ones and after a doubled brace keep the places they have
// in the line as written, not in the text that remains.
TEST(SourceOutlineTest, MarkPlacesCountWhatEarlierMarksCut) {
  // The doubled brace fills columns 1 and 2 and opens no mark, so the first mark starts in column
  // 5. Its five characters and the space in column 10 put the second at 11.
  SourceAnalysis analysis = AnalyseSource(".topic A\r\n{{x {a:A} {A} z\r\n");
  ASSERT_EQ(analysis.Outline.Topics.size(), 1u);
  const std::vector<OutlineMark>& marks = analysis.Outline.Topics[0].Marks;
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(At(marks[0].Whole), "2:5-2:10");
  EXPECT_EQ(At(marks[1].Whole), "2:11-2:14");
}

TEST(SourceAnalysisTest, GoesOnAfterTheErrorKoltStopsAt) {
  SourceAnalysis analysis = AnalyseSource(
      ".topic A\r\n"
      "text {b\r\n"
      ".topic B = 1x\r\n"
      ".topic A\r\n");
  ASSERT_EQ(analysis.Diagnostics.size(), 3u);
  const Diagnostic& unterminated = analysis.Diagnostics[0];
  EXPECT_EQ(unterminated.Id, "unterminated-reference");
  EXPECT_EQ(At(unterminated.Span.Begin), "2:6");
  EXPECT_TRUE(unterminated.StopsCompiler);
  EXPECT_EQ(unterminated.CompilerLine, 2);
  const Diagnostic& numeric = analysis.Diagnostics[1];
  EXPECT_EQ(numeric.Text, "Expected numeric");
  EXPECT_EQ(At(numeric.Span.Begin), "3:12");
  EXPECT_FALSE(numeric.StopsCompiler);
  const Diagnostic& redefinition = analysis.Diagnostics[2];
  EXPECT_EQ(redefinition.Text, "Redefinition of A");
  EXPECT_EQ(At(redefinition.Span.Begin), "4:8");
  ASSERT_EQ(redefinition.Notes.size(), 1u);
  EXPECT_EQ(At(redefinition.Notes[0].Span.Begin), "1:8");
}

TEST(SourceAnalysisTest, OptionsTurnWarningsOnAndOff) {
  constexpr std::string_view kSource = ".topic A\r\nSee {b}.\r\n";
  // The one default warning is for b, which no topic defines. That nothing refers to A goes
  // unreported until unreferenced-topic is enabled.
  EXPECT_EQ(AnalyseSource(kSource).Diagnostics.size(), 1u);
  CheckOptions quiet;
  quiet.Disable.insert("undefined-reference");
  EXPECT_TRUE(AnalyseSource(kSource, quiet).Diagnostics.empty());
  CheckOptions more;
  more.Enable.insert("unreferenced-topic");
  SourceAnalysis analysis = AnalyseSource(kSource, more);
  ASSERT_EQ(analysis.Diagnostics.size(), 2u);
  EXPECT_EQ(analysis.Diagnostics[0].Id, "unreferenced-topic");
}

TEST(SourceAnalysisTest, ReadableTopicNames) {
  EXPECT_TRUE(IsReadableTopicName("Index"));
  EXPECT_TRUE(IsReadableTopicName("a_1"));
  EXPECT_TRUE(IsReadableTopicName(","));
  EXPECT_FALSE(IsReadableTopicName("two words"));
  EXPECT_FALSE(IsReadableTopicName("a-b"));
  EXPECT_FALSE(IsReadableTopicName(""));
  EXPECT_FALSE(IsReadableTopicName(" lead"));
}

// The checks read a large source a piece at a time: a CR LF, a character
// or a TAB that stands across the seam of two pieces is read as a whole.
TEST(SourceAnalysisTest, BytesAcrossThePiecesOfALargeSourceAreReadWhole) {
  constexpr std::size_t kAround = 60 * 1024;
  // The group from the accent to the second CR LF is ten bytes long. Moving its start from 12
  // bytes before 60 KiB to 12 after takes each of those bytes across that offset.
  for (std::size_t at = kAround - 12; at <= kAround + 12; ++at) {
    std::string source = ".topic A\r\n";
    while (source.size() + 70 < at) source += ";" + std::string(57, 'x') + "\r\n";
    // The filler lines are 60 bytes and stop with 11 to 70 bytes to go, so this count cannot wrap
    // below zero. For at = 61428 they reach 61390, and 38 letters fill the rest.
    source += std::string(at - source.size(), 'y');
    // The accent takes the two bytes from offset at, the TAB is at at + 2 and the three-byte euro
    // sign follows. The mark {A} names a defined topic, so it adds no diagnostic.
    source += "\xC3\xA9\t\xE2\x82\xAC\r\n\r\n.topic B\r\n{A}\r\n";
    SCOPED_TRACE("the accent at " + std::to_string(at));
    std::vector<std::int32_t> starts{0};
    // A line starts after each LF, the last one too, so the final entry equals the source's size.
    for (std::size_t i = 0; i < source.size(); ++i) {
      if (source[i] == '\n') starts.push_back(static_cast<std::int32_t>(i + 1));
    }
    SourceAnalysis analysis = AnalyseSource(source);
    EXPECT_EQ(analysis.LineStarts, starts);
    std::vector<std::string> found;
    for (const Diagnostic& diagnostic : analysis.Diagnostics) {
      found.push_back(diagnostic.Id + "@" + std::to_string(diagnostic.Span.Begin.Offset));
    }
    EXPECT_EQ(found, std::vector<std::string>{"tab-character@" + std::to_string(at + 2)});
  }
}

// The walk keeps each mark's target as kolt's reader reads it, a buffer of
// 64 KiB at a time: a mark across the seam of two buffers is read whole.
TEST(SourceAnalysisTest, MarksAcrossTheReadersBuffersKeepTheirTargets) {
  constexpr std::size_t kBuffer = 64 * 1024;
  // The first mark is 19 bytes, with its target in bytes 7 to 17. These starts put the 64 KiB
  // offset anywhere from two bytes before the opening brace to byte 14, inside target_name.
  for (std::size_t at = kBuffer - 14; at <= kBuffer + 2; ++at) {
    std::string source = ".topic Target_name\r\n";
    while (source.size() + 70 < at) source += ";" + std::string(59, 'x') + "\r\n";
    source += std::string(at - source.size(), 'y');
    source += "{shown:target_name} {Missing_one}\r\n";
    SCOPED_TRACE("the mark at " + std::to_string(at));
    SourceAnalysis analysis = AnalyseSource(source);
    std::vector<std::string> found;
    for (const Diagnostic& diagnostic : analysis.Diagnostics) found.push_back(diagnostic.Text);
    // The mark finds Target_name despite the letter case, so it draws the case warning rather than
    // the undefined one.
    EXPECT_EQ(found,
              (std::vector<std::string>{
                  "\"target_name\" refers to \"Target_name\", written with other letter case",
                  "Topic referenced but not defined: \"Missing_one\""}));
    ASSERT_EQ(analysis.Outline.Topics.size(), 1u);
    ASSERT_EQ(analysis.Outline.Topics[0].Marks.size(), 2u);
    EXPECT_EQ(analysis.Outline.Topics[0].Marks[0].Target, "target_name");
    EXPECT_EQ(analysis.Outline.Topics[0].Marks[1].Target, "Missing_one");
  }
}

}  // namespace
}  // namespace kolt::check
