// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The real kolt-view in a real terminal: tmux runs it on the compiled
// fixture, types at it and reads its screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "viewer/tmux_pane.h"
#include "viewer/viewer_fixture.h"

namespace kolt {
namespace {

using testing::TmuxPane;

const char kWelcome80[] =
    "Welcome to the viewer fixture. This first paragraph is long enough to be wrapped";
const char kSecondTopic[] = "The second topic says café in code page 437 and naïve in UTF-8.";

class ViewerTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_ = testing::FindOnPath("tmux");
    if (tmux_.empty()) GTEST_SKIP() << "tmux is not installed";
    fixture_ = testing::CompileViewerFixture(dir_);
  }

  // The viewer on the fixture in a window of 80 x 24. The C locale leaves
  // the viewer to choose UTF-8 for what it writes.
  std::unique_ptr<TmuxPane> StartViewer(std::vector<std::string> arguments = {}) {
    std::vector<std::string> command = {"env", "TERM=screen", "LC_ALL=C", KOLT_VIEW_BINARY,
                                        fixture_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return std::make_unique<TmuxPane>(tmux_, dir_, command, 80, 24);
  }

  std::string tmux_;
  testing::TempDir dir_;
  std::string fixture_;
};

TEST_F(ViewerTmuxTest, OpensAtTheContextGivenAndQuitsWithExitCodeZero) {
  auto pane = StartViewer({"20"});
  ASSERT_TRUE(pane->WaitForText(kSecondTopic, true));
  EXPECT_TRUE(pane->WaitForText("Topic 20 1/3"));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

TEST_F(ViewerTmuxTest, FollowsACrossReferenceAndComesBack) {
  auto pane = StartViewer();
  ASSERT_TRUE(pane->WaitForText(kWelcome80, true));
  pane->SendKeys({"Tab", "Enter"});
  ASSERT_TRUE(pane->WaitForText(kSecondTopic, true));
  pane->SendKeys({"BSpace"});
  ASSERT_TRUE(pane->WaitForText(kWelcome80, true));
  EXPECT_TRUE(pane->WaitForText("Topic 10 1/7"));

  // The selection came back with the topic: the next one has no target.
  pane->SendKeys({"Tab", "Enter"});
  EXPECT_TRUE(pane->WaitForText(" This cross-reference has no target topic."));
  pane->SendKeys({"Escape"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

TEST_F(ViewerTmuxTest, ReflowsTheTextWhenTheWindowIsResized) {
  auto pane = StartViewer();
  ASSERT_TRUE(pane->WaitForText(kWelcome80, true));
  pane->Resize(40, 24);
  ASSERT_TRUE(pane->WaitForText("wrapped at a different place once the", true));
  std::vector<std::string> screen = pane->Screen();
  ASSERT_EQ(screen.size(), 24u);
  EXPECT_EQ(std::vector<std::string>(screen.begin(), screen.begin() + 8),
            (std::vector<std::string>{
                "Welcome to the viewer fixture. This",
                "first paragraph is long enough to be",
                "wrapped at a different place once the",
                "window is made narrower.",
                "",
                "Go to the second topic or to",
                "a topic that is missing.",
                "",
            }));
  pane->Resize(80, 24);
  EXPECT_TRUE(pane->WaitForText(kWelcome80, true));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

// In a narrow window the hints that do not fit go, but not how to quit.
TEST_F(ViewerTmuxTest, ANarrowWindowStillShowsHowToQuit) {
  auto pane = StartViewer();
  ASSERT_TRUE(pane->WaitForText(kWelcome80, true));
  pane->Resize(64, 24);
  ASSERT_TRUE(pane->WaitForText(" Tab link  Enter follow  Bksp back  q quit"));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

TEST_F(ViewerTmuxTest, SearchesAllTopicsAndGoesToTheNextMatch) {
  auto pane = StartViewer();
  ASSERT_TRUE(pane->WaitForText(kWelcome80, true));
  pane->SendKeys({"/"});
  pane->TypeText("Needle");
  ASSERT_TRUE(pane->WaitForText(" Search: Needle", true));
  pane->SendKeys({"Enter"});
  ASSERT_TRUE(pane->WaitForText("Match 1 of 2 for \"Needle\"."));
  EXPECT_TRUE(pane->WaitForText("Back to the start. A needle is hidden here.", true));
  pane->SendKeys({"n"});
  ASSERT_TRUE(pane->WaitForText("Match 2 of 2 for \"Needle\"."));
  EXPECT_TRUE(pane->WaitForText("The third topic has another needle.", true));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

// The terminal reports a press of the first button at a cell (from 0) as
// ESC [ M, then 32 plus the button, the column and the row, each from 1.
std::string MousePress(int row, int column) {
  return std::string("\x1b[M ") + static_cast<char>(33 + column) + static_cast<char>(33 + row);
}

TEST_F(ViewerTmuxTest, AClickFollowsACrossReferenceAndQuestionMarkSearchesBack) {
  auto pane = StartViewer();
  ASSERT_TRUE(pane->WaitForText(kWelcome80, true));
  // Row 3: "Go to the second topic or to a topic that is missing."
  pane->TypeText(MousePress(3, 8));
  ASSERT_TRUE(pane->WaitForText(kSecondTopic, true));
  EXPECT_TRUE(pane->WaitForText("Topic 20 1/3"));
  pane->SendKeys({"?"});
  pane->TypeText("needle");
  ASSERT_TRUE(pane->WaitForText(" Search back: needle", true));
  pane->SendKeys({"Enter"});
  ASSERT_TRUE(pane->WaitForText("Match 2 of 2 for \"needle\"."));
  EXPECT_TRUE(pane->WaitForText("The third topic has another needle.", true));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

TEST_F(ViewerTmuxTest, TheIndexListsTheContextNumbersToJumpFrom) {
  auto pane = StartViewer();
  ASSERT_TRUE(pane->WaitForText(kWelcome80, true));
  pane->SendKeys({"i"});
  ASSERT_TRUE(pane->WaitForText("    30  The third topic has another needle.", true));
  EXPECT_TRUE(pane->WaitForText("    20  The second topic says café"));
  pane->SendKeys({"End", "Enter"});
  ASSERT_TRUE(pane->WaitForText("Topic 30 1/1"));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

}  // namespace
}  // namespace kolt
