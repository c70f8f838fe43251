// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/topic_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/source_fixture.h"

namespace kolt {
namespace {

using testing::SourceFixture;

// Cuts topic header lines into words, turns them into chains of names and numbers, and checks the
// message a malformed line ends with. The parser keeps its counter between lines, so tests that
// expect the first free number build a new parser, while the test of running numbers feeds several
// lines to one. Predefined names take a fixed value and leave the counter alone. Failing lines go
// through the fixture's line reader, because the message shows the line count.
TEST(NextWordTest, TakesRunsOfWordCharactersAndSingleOtherCharacters) {
  struct Case {
    std::string Line;
    std::int16_t Start;
    std::string Word;
    std::int16_t After;
  };
  // Positions count from 1. Blanks and backspaces before a word are skipped, but a tab is a word
  // of its own. The first dot is the fourth byte, so the position after it is 5; at the end the
  // word is empty and the position is one past the length.
  const std::vector<Case> cases = {
      {" \b .topic", 1, ".", 5}, {".topic A", 2, "topic", 7}, {"a_B9+x", 1, "a_B9", 5},
      {"a_B9+x", 5, "+", 6},     {"\tx", 1, "\t", 2},         {"  ", 1, "", 3},
      {"ab", 3, "", 3},          {"\xC4x", 1, "\xC4", 2},     {"= 12ab", 2, "12ab", 7},
      {"$10", 1, "$", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    std::int16_t position = c.Start;
    EXPECT_EQ(std::string(NextWord(c.Line, position)), c.Word);
    EXPECT_EQ(position, c.After);
  }
}

struct HeaderCase {
  std::string Line;
  TopicHeaderChain Chain;  // head first: the last name of the line
  // The number given last, not the next one: a new parser holds 2, so its first unnumbered name
  // gets 3.
  std::uint16_t CounterAfter;
};

TEST(TopicHeaderTest, NamesEveryHeaderAtTheStartOfARun) {
  // An explicit number wins over a predefined one and moves the counter, which keeps 16 bits: 0
  // follows 65535. Zoom=7 sets it to 7, and New then takes 0xFF01 without moving it. The word
  // after a comma is taken as a name, even if it is another comma; where no comma follows a name,
  // the list ends.
  const std::vector<HeaderCase> cases = {
      {".topic X, Y, Z", {{"Z", 5}, {"Y", 4}, {"X", 3}}, 5},
      {".TOPIC A", {{"A", 3}}, 3},
      {".Topic A", {{"A", 3}}, 3},
      {" \b. \btopic\b A \b, B", {{"B", 4}, {"A", 3}}, 4},
      {".topic Cascade", {{"Cascade", 0xFF21}}, 2},
      {".topic cascade", {{"cascade", 3}}, 3},
      {".topic Save = 5, X", {{"X", 6}, {"Save", 5}}, 6},
      {".topic A = 100, B", {{"B", 101}, {"A", 100}}, 101},
      {".topic A=65536", {{"A", 0}}, 0},
      {".topic A=2147483647", {{"A", 0xFFFF}}, 0xFFFF},
      {".topic A=000000000000000000012", {{"A", 12}}, 12},
      {".topic A = 65535, B", {{"B", 0}, {"A", 65535}}, 0},
      {".topic A B", {{"A", 3}}, 3},
      {".topic A,,B", {{",", 4}, {"A", 3}}, 4},
      {".topic ,A", {{",", 3}}, 3},
      {".topic Dragging, Zoom=7, New", {{"New", 0xFF01}, {"Zoom", 7}, {"Dragging", 1}}, 7},
      {".topic A\t, B", {{"A", 3}}, 3},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.Line);
    CapturingConsole console;
    Messages messages(console);
    TopicHeaderParser parser(messages);
    std::optional<TopicHeaderChain> chain = parser.ParseTopicHeader(c.Line);
    ASSERT_TRUE(chain.has_value());
    EXPECT_EQ(*chain, c.Chain);
    EXPECT_EQ(parser.ContextCounter(), c.CounterAfter);
    EXPECT_EQ(console.text(), "");
  }
}

TEST(TopicHeaderTest, LinesThatAreNoHeaderGiveNoChainAndNoMessage) {
  // The dot must be the first word. A tab is a word too, so a tab before the dot makes the line
  // plain text.
  for (std::string line : {"", "   ", "text", "\t.topic A", "topic A", ",.topic A"}) {
    SCOPED_TRACE(line);
    CapturingConsole console;
    Messages messages(console);
    TopicHeaderParser parser(messages);
    EXPECT_EQ(parser.ParseTopicHeader(line), std::nullopt);
    EXPECT_EQ(parser.ContextCounter(), 2);
    EXPECT_EQ(console.text(), "");
  }
}

TEST(TopicHeaderTest, NumberingRunsOnFromTopicToTopic) {
  CapturingConsole console;
  Messages messages(console);
  TopicHeaderParser parser(messages);
  parser.ParseTopicHeader(".topic A, B");
  EXPECT_EQ(parser.ParseTopicHeader(".topic C"), (TopicHeaderChain{{"C", 5}}));
  // The counter stands at 65535 after this line, so E wraps to 0; Open is predefined and leaves it
  // there.
  parser.ParseTopicHeader(".topic D = 65535");
  EXPECT_EQ(parser.ParseTopicHeader(".topic E, Open"),
            (TopicHeaderChain{{"Open", 0xFF02}, {"E", 0}}));
  EXPECT_EQ(parser.ContextCounter(), 0);
}

TEST(TopicHeaderTest, FailuresNameTheHeaderLine) {
  struct Case {
    std::string Line;
    std::string Message;
  };
  // A leading dot commits the line to being a header, so whatever then fails to fit is fatal. A
  // number must be one word of digits no greater than 2147483647; the minus and dollar signs are
  // words of their own.
  const std::vector<Case> cases = {
      {".topics A", "TOPIC expected"},
      {".topicA", "TOPIC expected"},
      {".", "TOPIC expected"},
      {". , A", "TOPIC expected"},
      {".topic", "Expected topic definition"},
      {".topic   ", "Expected topic definition"},
      {".topic A,", "Expected topic definition"},
      {".topic A = -1", "Expected numeric"},
      {".topic A = $10", "Expected numeric"},
      {".topic A = 12ab", "Expected numeric"},
      {".topic A = 1_2", "Expected numeric"},
      {".topic A =", "Expected numeric"},
      {".topic A = 2147483648", "Expected numeric"},
      {".topic A = 4294967296", "Expected numeric"},  // would wrap to 0 in 32 bits
      {".topic A = 99999999999999999999", "Expected numeric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    SourceFixture source("text\r\n" + c.Line + "\r\n");
    // Passes over the text line, so that the header is the second line read and the message shows
    // 2.
    source.lines().ReadSourceLine();
    ShortString header = source.lines().ReadSourceLine();
    TopicHeaderParser parser(source.messages());
    EXPECT_THROW(parser.ParseTopicHeader(header), FatalExit);
    EXPECT_EQ(source.printed(), "Error: (2): " + c.Message + "\r\n");
  }
}

TEST(PredefinedContextsTest, FindsTheStandardNamesSpeltExactly) {
  ASSERT_EQ(PredefinedContexts.size(), 22u);
  for (const PredefinedContext& entry : PredefinedContexts) {
    SCOPED_TRACE(entry.Name);
    EXPECT_EQ(LookUpPredefined(entry.Name), entry.Value);
  }
  // The loop above compares the table with itself; these pairs pin the values independently of it.
  const std::vector<std::pair<std::string, std::uint16_t>> samples = {
      {"Cascade", 0xFF21}, {"Close", 0xFF27}, {"Dragging", 0x0001}, {"Exit", 0xFF08},
      {"SaveAs", 0xFF04},  {"Tile", 0xFF20},  {"Zoom", 0xFF24},
  };
  for (const auto& [name, value] : samples) EXPECT_EQ(LookUpPredefined(name), value) << name;
  for (std::string name : {"cascade", "CASCADE", "Cascad", "Cascades", "A", "Zoomed", "Savea", "",
                           "\xFF", "Dragging "}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LookUpPredefined(name), std::nullopt);
  }
}

}  // namespace
}  // namespace kolt
