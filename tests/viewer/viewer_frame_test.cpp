// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/viewer_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/viewer_testing.h"

namespace kolt {
namespace {

using testing::DocumentTopic;
using testing::MakeDocument;
using testing::TopicBuilder;

// 30 columns, three rows of text and the status line.
HelpSession SmallSession() {
  std::vector<DocumentTopic> topics;
  // At 30 columns this lays out as three lines: the sentence, an empty line from the leading
  // newline, and a line that mixes a code page 437 byte (0x82, é) with the three UTF-8 bytes of 中.
  topics.push_back({{10},
                    TopicBuilder()
                        .Wrapped("See {the index|20} or {Exit|30}.")
                        .Unwrapped("\n caf\x82 \xE4\xB8\xAD")
                        .Build()});
  topics.push_back({{20}, TopicBuilder().Wrapped("The index topic.").Build()});
  return HelpSession(MakeDocument(std::move(topics)), 0, 30, 4);
}

// Styles holds one letter for each column, so it is as long as the frame is wide, while Text ends
// at the last character that is not blank.
struct Row {
  std::string Text;
  std::string Styles;
};

void ExpectRows(const Frame& frame, const std::vector<Row>& rows) {
  // A failed ASSERT leaves only this helper, not the test, but that keeps the loop from indexing
  // past the end of rows.
  ASSERT_EQ(frame.Height(), static_cast<int>(rows.size()));
  for (int row = 0; row < frame.Height(); ++row) {
    const Row& expected = rows[static_cast<std::size_t>(row)];
    EXPECT_EQ(frame.RowText(row), expected.Text) << "row " << row;
    EXPECT_EQ(frame.RowStyles(row), expected.Styles) << "row " << row;
  }
}

const std::string kPlain(30, '.');
const std::string kStatus(30, 's');

TEST(ViewerFrameTest, TopicTextWithCrossReferencesAndTheStatusLine) {
  HelpSession session = SmallSession();
  // The first row's styles add up to the width: 4 plain, 9 for "the index", 4 plain, 4 for "Exit"
  // and 9 plain make 30.
  ExpectRows(RenderFrame(session), {
                                       {"See the index or Exit.", "....xxxxxxxxx....xxxx........."},
                                       {"", kPlain},
                                       {" café 中", kPlain},
                                       {" q quit          Topic 10 1/3", kStatus},
                                   });
  session.Press(ViewerKey::kTab);
  Frame selected = RenderFrame(session);
  EXPECT_EQ(selected.RowStyles(0), "....SSSSSSSSS....xxxx.........");
  // Columns count from 0: a blank, the four letters of café and another blank fill 0 to 5, so 中
  // starts at 6.
  EXPECT_EQ(selected.At(2, 6).Glyph, U'中');
  EXPECT_EQ(selected.At(2, 7).Glyph, 0u);  // the wide character's right half
  EXPECT_FALSE(selected.CursorColumn);
}

TEST(ViewerFrameTest, TheMatchGoneToIsMarkedAndTheMessageShown) {
  HelpSession session = SmallSession();
  session.Press(ViewerKey::kCharacter, U'/');
  for (char32_t c : std::u32string_view(U"exit")) session.Press(ViewerKey::kCharacter, c);
  Frame prompt = RenderFrame(session);
  EXPECT_EQ(prompt.RowText(3), " Search: exit");
  // The cursor stands just after the typed text, which fills columns 0 to 12.
  EXPECT_EQ(prompt.CursorColumn, 13);
  session.Press(ViewerKey::kEnter);
  Frame found = RenderFrame(session);
  // The search ignores case, and the match's style replaces that of the cross-reference at columns
  // 17 to 20.
  EXPECT_EQ(found.RowStyles(0), "....xxxxxxxxx....mmmm.........");
  EXPECT_EQ(found.RowText(3), " Match 1 of 1    Topic 10 1/3");
}

// The quit hint stays as long as it fits at all: the hints before it go
// first, whole, from the end.
TEST(ViewerFrameTest, ANarrowStatusLineDropsWholeHintsButKeepsTheQuitHint) {
  struct Case {
    int Width;
    const char* Status;
  };
  // At least two blanks part the hints from the position, and the last column stays blank. At 22
  // columns 7 + 2 + 12 + 1 just fits; at 21 even the quit hint goes, and the first sentence, 22
  // characters long, wraps, which turns 1/3 into 1/4.
  const Case cases[] = {
      {80, " Tab link  Enter follow  Bksp back  i index  / search  q quit      Topic 10 1/3"},
      {70, " Tab link  Enter follow  Bksp back  i index  q quit      Topic 10 1/3"},
      {64, " Tab link  Enter follow  Bksp back  q quit         Topic 10 1/3"},
      {24, " q quit    Topic 10 1/3"},
      {22, " q quit  Topic 10 1/3"},
      {21, "        Topic 10 1/4"},
  };
  for (const Case& c : cases) {
    HelpSession session = SmallSession();
    session.Resize(c.Width, 4);
    EXPECT_EQ(RenderFrame(session).RowText(3), c.Status) << c.Width;
  }
}

// The list has two entries: 30 is the target of a cross-reference, but no topic carries it.
TEST(ViewerFrameTest, TheIndexListShowsEachContextNumberWithItsTitle) {
  HelpSession session = SmallSession();
  session.Press(ViewerKey::kCharacter, U'i');
  ExpectRows(RenderFrame(session), {
                                       {"    10  See the index or Exit.", std::string(30, 'S')},
                                       {"    20  The index topic.", kPlain},
                                       {"", kPlain},
                                       {" Index: Enter opens the   1/2", kStatus},
                                   });
}

}  // namespace
}  // namespace kolt
