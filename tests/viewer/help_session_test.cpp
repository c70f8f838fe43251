// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/help_session.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "viewer/viewer_testing.h"

namespace kolt {
namespace {

using testing::DocumentTopic;
using testing::MakeDocument;
using testing::TopicBuilder;

// Drives a help session by keys, clicks and resizes through small documents built in memory, and
// checks what the reader would then see: the topic, the top line, the selection, the message and
// the history. Most tests share one sample of three topics, whose line numbers and link order the
// expected values are worked out from, so a change to its text shifts many of them. A session
// keeps its state from key to key, which makes the order of the presses part of each test.
constexpr int kWidth = 40;
constexpr int kHeight = 6;  // five rows of text and the status line

// The last line gets no '\n', so a caller that goes on with more text in the same string has to
// add it.
std::string NumberedLines(int first, int count) {
  std::string lines;
  for (int i = first; i < first + count; ++i) {
    if (!lines.empty()) lines += '\n';
    lines += " Line " + std::to_string(i);
  }
  return lines;
}

// Topic 10 has its cross-references on lines 0, 2, 3 and 20; topic 20
// points back to 10; topic 30 has no cross-reference.
std::unique_ptr<CompiledTopic> StartTopic() {
  return TopicBuilder()
      .Wrapped("Start topic. Go to {the second|20}.")
      .Unwrapped("\n {Missing|65535}\n {Gone|99}")
      .Unwrapped(NumberedLines(4, 16))
      .Unwrapped(" {The third|30}\n" + NumberedLines(21, 9))
      .Build();
}

HelpDocument SampleDocument() {
  std::vector<DocumentTopic> topics;
  topics.push_back({{10}, StartTopic()});
  topics.push_back({{20},
                    TopicBuilder()
                        .Wrapped("Second topic, back to {start|10}. A needle.")
                        .Unwrapped(NumberedLines(1, 10))
                        .Unwrapped(" Another needle")
                        .Build()});
  topics.push_back({{30}, TopicBuilder().Wrapped("Third topic and a needle.").Build()});
  return MakeDocument(std::move(topics));
}

// The topic is given by its place in the document, not by its context number: 2 opens topic 30.
HelpSession SampleSession(std::size_t topic = 0) {
  return HelpSession(SampleDocument(), topic, kWidth, kHeight);
}

void Press(HelpSession& session, std::initializer_list<ViewerKey> keys) {
  for (ViewerKey key : keys) session.Press(key);
}

void Type(HelpSession& session, std::u32string_view text) {
  for (char32_t character : text) session.Press(ViewerKey::kCharacter, character);
}

// Entries count from 1, which leaves 0 free to mean that nothing is selected.
std::int16_t SelectedEntry(const HelpSession& session) {
  if (!session.Selected()) return 0;
  return session.Layout().CrossRefs[*session.Selected()].Entry;
}

TEST(HelpSessionTest, TabAndShiftTabSelectCrossReferencesInTextOrder) {
  HelpSession session = SampleSession();
  EXPECT_EQ(SelectedEntry(session), 0);
  std::vector<std::int16_t> entries;
  for (int i = 0; i < 5; ++i) {
    session.Press(ViewerKey::kTab);
    entries.push_back(SelectedEntry(session));
  }
  EXPECT_EQ(entries, (std::vector<std::int16_t>{1, 2, 3, 4, 1}));
  EXPECT_EQ(session.TopLine(), 0);  // back at the first, scrolled up to it
  session.Press(ViewerKey::kBackTab);
  EXPECT_EQ(SelectedEntry(session), 4);
  EXPECT_EQ(session.TopLine(), 20 - 4);  // its line is the window's last
}

TEST(HelpSessionTest, WithoutASelectionInSightTabStartsFromTheWindow) {
  HelpSession session = SampleSession();
  Press(session, {ViewerKey::kTab, ViewerKey::kPageDown});  // entry 1 scrolled out of sight
  session.Press(ViewerKey::kTab);
  EXPECT_EQ(SelectedEntry(session), 4);
  EXPECT_EQ(session.TopLine(), 16);

  Press(session, {ViewerKey::kHome, ViewerKey::kBackTab});
  EXPECT_EQ(SelectedEntry(session), 3);  // the last one the window shows
}

TEST(HelpSessionTest, FollowingAndGoingBackRestoreEachPlace) {
  HelpSession session = SampleSession();
  Press(session, {ViewerKey::kTab, ViewerKey::kEnter});
  ASSERT_EQ(session.CurrentTopic(), 1u);
  EXPECT_EQ(session.TopLine(), 0);
  EXPECT_EQ(SelectedEntry(session), 0);
  Press(session, {ViewerKey::kDown, ViewerKey::kTab, ViewerKey::kEnter});
  ASSERT_EQ(session.CurrentTopic(), 0u);
  EXPECT_EQ(session.HistorySize(), 2u);

  session.Press(ViewerKey::kBackspace);
  EXPECT_EQ(session.CurrentTopic(), 1u);
  EXPECT_EQ(session.TopLine(), 0);  // the one line down was undone by the selection
  EXPECT_EQ(SelectedEntry(session), 1);
  // Left goes back just as Backspace does.
  session.Press(ViewerKey::kLeft);
  EXPECT_EQ(session.CurrentTopic(), 0u);
  EXPECT_EQ(SelectedEntry(session), 1);
  session.Press(ViewerKey::kBackspace);
  EXPECT_EQ(session.CurrentTopic(), 0u);
  EXPECT_EQ(session.Message(), "No earlier topic.");
}

TEST(HelpSessionTest, GoingBackRestoresTheScrolledPlace) {
  HelpSession session = SampleSession();
  Press(session, {ViewerKey::kPageDown, ViewerKey::kPageDown, ViewerKey::kTab});
  ASSERT_EQ(SelectedEntry(session), 4);
  int top = session.TopLine();
  Press(session, {ViewerKey::kEnter, ViewerKey::kBackspace});
  EXPECT_EQ(session.TopLine(), top);
  EXPECT_EQ(SelectedEntry(session), 4);
}

// A help file compiled again from the edited source: the history goes with
// the reader, each place to the topic with the same first context number,
// and a place whose topic is gone is dropped.
TEST(HelpSessionTest, TheHistoryGoesToTheTopicsOfAHelpFileCompiledAgain) {
  HelpSession earlier = SampleSession();
  Press(earlier, {ViewerKey::kTab, ViewerKey::kEnter});                    // to 20
  Press(earlier, {ViewerKey::kDown, ViewerKey::kTab, ViewerKey::kEnter});  // back to 10
  Press(earlier, {ViewerKey::kPageDown, ViewerKey::kPageDown, ViewerKey::kTab});
  ASSERT_EQ(SelectedEntry(earlier), 4);
  int scrolled = earlier.TopLine();
  earlier.Press(ViewerKey::kEnter);  // to 30
  ASSERT_EQ(earlier.HistorySize(), 3u);

  // Topic 20 is gone, the others are in another order, and one is new.
  HelpDocument edited = [] {
    std::vector<DocumentTopic> topics;
    topics.push_back({{5}, TopicBuilder().Wrapped("A new first topic.").Build()});
    topics.push_back({{30}, TopicBuilder().Wrapped("Third topic, edited.").Build()});
    // Its first number is still 10, so both places in the old topic 10 belong here, at position 2
    // instead of 0.
    topics.push_back({{10, 11}, StartTopic()});
    return MakeDocument(std::move(topics));
  }();
  HelpSession session(std::move(edited), 1, kWidth, kHeight);
  session.TakeHistory(earlier);
  ASSERT_EQ(session.HistorySize(), 2u);

  session.Press(ViewerKey::kBackspace);
  EXPECT_EQ(session.CurrentTopic(), 2u);
  EXPECT_EQ(session.TopLine(), scrolled);
  EXPECT_EQ(SelectedEntry(session), 4);
  // The place in topic 20 lay between the two that are left; with it dropped, this step goes
  // straight to the oldest place, in the same topic.
  session.Press(ViewerKey::kBackspace);
  EXPECT_EQ(session.CurrentTopic(), 2u);
  EXPECT_EQ(SelectedEntry(session), 1);
  session.Press(ViewerKey::kBackspace);
  EXPECT_EQ(session.Message(), "No earlier topic.");
}

TEST(HelpSessionTest, ACrossReferenceWithoutATargetShowsAMessageAndStays) {
  struct Case {
    std::vector<ViewerKey> Keys;
    std::string Message;
  };
  const Case cases[] = {
      {{ViewerKey::kEnter}, "No cross-reference is selected: press Tab."},
      {{ViewerKey::kTab, ViewerKey::kTab, ViewerKey::kEnter},
       "This cross-reference has no target topic."},
      {{ViewerKey::kTab, ViewerKey::kTab, ViewerKey::kTab, ViewerKey::kEnter},
       "No topic has the context number 99."},
  };
  for (const Case& c : cases) {
    HelpSession session = SampleSession();
    for (ViewerKey key : c.Keys) session.Press(key);
    EXPECT_EQ(session.Message(), c.Message);
    EXPECT_EQ(session.CurrentTopic(), 0u);
    // A link that cannot be followed must not leave a place in the history, or going back would
    // seem to do nothing.
    EXPECT_EQ(session.HistorySize(), 0u);
    session.Press(ViewerKey::kDown);
    EXPECT_EQ(session.Message(), "") << "a message lasts until the next key";
  }
  HelpSession third = SampleSession(2);
  third.Press(ViewerKey::kTab);
  EXPECT_EQ(third.Message(), "This topic has no cross-references.");
}

TEST(HelpSessionTest, ScrollKeysStopAtEitherEnd) {
  // Topic 10 has 30 lines; five show, so the last top line is 25.
  struct Case {
    std::vector<ViewerKey> Keys;
    int TopLine;
  };
  const Case cases[] = {
      {{ViewerKey::kDown}, 1},
      {{ViewerKey::kDown, ViewerKey::kDown, ViewerKey::kUp}, 1},
      {{ViewerKey::kUp}, 0},
      {{ViewerKey::kPageDown}, 5},
      {{ViewerKey::kPageDown, ViewerKey::kPageUp}, 0},
      {std::vector<ViewerKey>(7, ViewerKey::kPageDown), 25},
      {{ViewerKey::kEnd}, 25},
      {{ViewerKey::kEnd, ViewerKey::kDown}, 25},
      {{ViewerKey::kEnd, ViewerKey::kHome}, 0},
  };
  for (const Case& c : cases) {
    HelpSession session = SampleSession();
    ASSERT_EQ(session.Layout().Lines.size(), 30u);
    for (ViewerKey key : c.Keys) session.Press(key);
    EXPECT_EQ(session.TopLine(), c.TopLine) << c.Keys.size() << " keys";
  }
}

TEST(HelpSessionTest, AResizeReflowsAndKeepsTheTopLinesText) {
  std::vector<DocumentTopic> topics;
  topics.push_back({{1},
                    TopicBuilder()
                        .Wrapped("one two three four five six seven eight nine ten eleven "
                                 "twelve thirteen fourteen fifteen sixteen seventeen")
                        .Build()});
  HelpSession session(MakeDocument(std::move(topics)), 0, 20, 3);
  // At width 20 the lines are "one two three four", "five six seven eight", which fits exactly,
  // and then this one. Two presses of Down make it the top line.
  ASSERT_EQ(testing::LineTexts(session.Layout())[2], "nine ten eleven");
  Press(session, {ViewerKey::kDown, ViewerKey::kDown});

  session.Resize(12, 3);
  EXPECT_EQ(session.Layout().Width, 12);
  EXPECT_EQ(session.Layout().Lines[static_cast<std::size_t>(session.TopLine())].Text(), "nine ten");
  session.Resize(200, 3);
  EXPECT_EQ(session.TopLine(), 0);  // all of it is one line now
  EXPECT_EQ(session.Layout().Lines.size(), 1u);
}

TEST(HelpSessionTest, SearchGoesToEachMatchInTurnFromWhereTheReaderIs) {
  HelpSession session = SampleSession();
  session.Press(ViewerKey::kCharacter, U'/');
  EXPECT_EQ(session.Mode(), ViewerMode::kSearchPrompt);
  Type(session, U"NEEDLE");
  session.Press(ViewerKey::kEnter);
  EXPECT_EQ(session.Mode(), ViewerMode::kTopic);
  EXPECT_EQ(session.CurrentTopic(), 1u);
  EXPECT_EQ(session.Message(), "Match 1 of 3 for \"NEEDLE\".");
  EXPECT_EQ(session.MatchSpans(), (std::vector<ScreenSpan>{{0, 31, 37}}));

  struct Step {
    std::size_t Topic;
    const char* Message;
    int TopLine;
  };
  // The presses of n follow on from the match that Enter found: the second is further down the
  // same topic, the third in topic 30, and then the search goes round to the first.
  const Step steps[] = {
      {1, "Match 2 of 3 for \"NEEDLE\".", 7},  // scrolled to show its line, 11, last
      {2, "Match 3 of 3 for \"NEEDLE\".", 0},
      {1, "Match 1 of 3 for \"NEEDLE\".", 0},
  };
  for (const Step& step : steps) {
    session.Press(ViewerKey::kCharacter, U'n');
    EXPECT_EQ(session.CurrentTopic(), step.Topic);
    EXPECT_EQ(session.Message(), step.Message);
    EXPECT_EQ(session.TopLine(), step.TopLine);
  }
  session.Press(ViewerKey::kBackspace);
  EXPECT_EQ(session.CurrentTopic(), 2u) << "going to a match in another topic is history";

  // The match on the line already shown counts, so the search finds it without leaving the topic
  // and adds no history.
  HelpSession fromThird = SampleSession(2);
  fromThird.Press(ViewerKey::kCharacter, U'/');
  Type(fromThird, U"needle");
  fromThird.Press(ViewerKey::kEnter);
  EXPECT_EQ(fromThird.Message(), "Match 3 of 3 for \"needle\".");
  EXPECT_EQ(fromThird.HistorySize(), 0u);
}

TEST(HelpSessionTest, SearchingBackGoesToTheLastMatchBeforeTheWindowAndNReverses) {
  HelpSession session = SampleSession(2);
  session.Press(ViewerKey::kCharacter, U'?');
  EXPECT_TRUE(session.PromptSearchesBack());
  Type(session, U"needle");
  session.Press(ViewerKey::kEnter);
  // Topic 30's own match is at its top, not before it: the one before is
  // the last of topic 20.
  EXPECT_EQ(session.CurrentTopic(), 1u);
  EXPECT_EQ(session.Message(), "Match 2 of 3 for \"needle\".");

  struct Step {
    char32_t Key;
    std::size_t Topic;
    const char* Message;
  };
  // After ? the key n goes back through the matches, from 2 to 1 and round to 3, while N goes
  // forward, round to 1 and on to 2. The second N keeps to N's direction, so pressing N does not
  // turn the search itself around.
  const Step steps[] = {
      {U'n', 1, "Match 1 of 3 for \"needle\"."},  // n keeps going back
      {U'n', 2, "Match 3 of 3 for \"needle\"."},  // and goes round past the first
      {U'N', 1, "Match 1 of 3 for \"needle\"."},  // N goes the other way
      {U'N', 1, "Match 2 of 3 for \"needle\"."},
  };
  for (const Step& step : steps) {
    session.Press(ViewerKey::kCharacter, step.Key);
    EXPECT_EQ(session.CurrentTopic(), step.Topic);
    EXPECT_EQ(session.Message(), step.Message);
  }

  HelpSession forward = SampleSession();
  forward.Press(ViewerKey::kCharacter, U'/');
  EXPECT_FALSE(forward.PromptSearchesBack());
  Type(forward, U"needle");
  forward.Press(ViewerKey::kEnter);
  EXPECT_EQ(forward.Message(), "Match 1 of 3 for \"needle\".");
  forward.Press(ViewerKey::kCharacter, U'N');
  EXPECT_EQ(forward.Message(), "Match 3 of 3 for \"needle\".");
  EXPECT_EQ(forward.CurrentTopic(), 2u);
}

TEST(HelpSessionTest, AClickOnACrossReferenceFollowsItAndElsewhereDoesNothing) {
  HelpSession session = SampleSession();
  // "Start topic. Go to the second." : "the second" takes columns 19 to 28.
  session.Click(0, 5);
  EXPECT_EQ(session.CurrentTopic(), 0u);
  // The full stop just after the link, one column past its end.
  session.Click(0, 29);
  EXPECT_EQ(session.CurrentTopic(), 0u);
  // Column 20 lies within the link on row 0, so this would be followed if the row were ignored.
  session.Click(kHeight - 1, 20);  // the status line
  EXPECT_EQ(session.CurrentTopic(), 0u);
  session.Click(0, 28);
  EXPECT_EQ(session.CurrentTopic(), 1u);
  session.Press(ViewerKey::kBackspace);
  EXPECT_EQ(session.CurrentTopic(), 0u);
  session.Click(2, 2);  // "Missing": no target
  EXPECT_EQ(session.Message(), "This cross-reference has no target topic.");

  session.Press(ViewerKey::kCharacter, U'i');
  ASSERT_EQ(session.Mode(), ViewerMode::kIndex);
  // One click opens the topic, with no Enter needed to confirm the choice.
  session.Click(2, 3);  // the index's third row: topic 30
  EXPECT_EQ(session.Mode(), ViewerMode::kTopic);
  EXPECT_EQ(session.CurrentTopic(), 2u);
}

TEST(HelpSessionTest, SearchesThatFindNothingSaySo) {
  HelpSession session = SampleSession();
  session.Press(ViewerKey::kCharacter, U'n');
  EXPECT_EQ(session.Message(), "No search to repeat: press / to search.");
  session.Press(ViewerKey::kCharacter, U'/');
  Type(session, U"hay");
  session.Press(ViewerKey::kEnter);
  EXPECT_EQ(session.Message(), "No match for \"hay\".");
  // A search that found nothing is still remembered, so n repeats it instead of saying that there
  // is no search to repeat.
  session.Press(ViewerKey::kCharacter, U'n');
  EXPECT_EQ(session.Message(), "No match for \"hay\".");
  EXPECT_EQ(session.CurrentTopic(), 0u);
}

TEST(HelpSessionTest, ThePromptEditsTheQueryAndEscapeCancelsIt) {
  HelpSession session = SampleSession();
  session.Press(ViewerKey::kCharacter, U'/');
  Type(session, U"nï");
  EXPECT_EQ(session.Query(), "n\xC3\xAF");
  // Taking off a single byte would leave "n\xC3", which is not valid UTF-8.
  session.Press(ViewerKey::kBackspace);  // the whole two-byte character
  EXPECT_EQ(session.Query(), "n");
  Type(session, U"q/i");
  EXPECT_EQ(session.Query(), "nq/i") << "keys that act elsewhere are text here";
  session.Press(ViewerKey::kEscape);
  EXPECT_EQ(session.Mode(), ViewerMode::kTopic);
  EXPECT_FALSE(session.Finished());
  EXPECT_EQ(session.Message(), "");
}

TEST(HelpSessionTest, TheIndexListOpensTheChosenTopic) {
  HelpSession session = SampleSession(1);
  session.Press(ViewerKey::kCharacter, U'i');
  ASSERT_EQ(session.Mode(), ViewerMode::kIndex);
  EXPECT_EQ(session.Index().Selected(), 1);  // the topic shown
  EXPECT_EQ(session.Index().Rows()[0].Title, "Start topic. Go to the second.");
  session.Press(ViewerKey::kEscape);
  EXPECT_EQ(session.Mode(), ViewerMode::kTopic);
  EXPECT_EQ(session.CurrentTopic(), 1u);

  Press(session, {ViewerKey::kCharacter});  // not a command: nothing happens
  session.Press(ViewerKey::kCharacter, U'i');
  // The list opens on row 1 again and has three rows, so the second Down stays on the last one,
  // topic 30.
  Press(session, {ViewerKey::kDown, ViewerKey::kDown, ViewerKey::kEnter});
  EXPECT_EQ(session.Mode(), ViewerMode::kTopic);
  EXPECT_EQ(session.CurrentTopic(), 2u);
  session.Press(ViewerKey::kBackspace);
  EXPECT_EQ(session.CurrentTopic(), 1u);
}

TEST(HelpSessionTest, QAndEscapeQuit) {
  struct Case {
    std::vector<std::pair<ViewerKey, char32_t>> Keys;
    bool Finished;
  };
  // Escape closes what is open first: it ends the session from a topic but only leaves the index.
  // The key q quits from the index too, while in the search prompt it is a letter of the query.
  const Case cases[] = {
      {{{ViewerKey::kCharacter, U'q'}}, true},
      {{{ViewerKey::kEscape, 0}}, true},
      {{{ViewerKey::kCharacter, U'i'}, {ViewerKey::kCharacter, U'q'}}, true},
      {{{ViewerKey::kCharacter, U'i'}, {ViewerKey::kEscape, 0}}, false},
      {{{ViewerKey::kCharacter, U'/'}, {ViewerKey::kCharacter, U'q'}}, false},
  };
  for (const Case& c : cases) {
    HelpSession session = SampleSession();
    for (auto [key, character] : c.Keys) session.Press(key, character);
    EXPECT_EQ(session.Finished(), c.Finished) << c.Keys.size() << " keys";
  }
}

}  // namespace
}  // namespace kolt
