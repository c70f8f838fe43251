// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-view --source --watch in a real terminal: tmux runs it on a source
// that the test edits as an author would (written in place, replaced by a
// rename as editors save, broken, removed, made again) and reads the screen.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"
#include "viewer/tmux_pane.h"

namespace kolt {
namespace {

using testing::TmuxPane;
using testing::WriteFileBytes;

const char kGuide[] =
    ".topic Contents\r\nWelcome to the guide. See {Keys}.\r\n"
    ".topic Keys\r\nThe keys move the cursor.\r\n";

class PreviewTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_ = testing::FindOnPath("tmux");
    ASSERT_FALSE(tmux_.empty()) << "tmux is needed for the preview's tests";
    WriteFileBytes(dir_ / "guide.txt", kGuide);
  }

  // The source named without its extension, as kolt finds it; wide enough
  // for a message and the topic's place on the status line.
  std::unique_ptr<TmuxPane> StartPreview() {
    std::vector<std::string> command = {"env",      "TERM=screen", "LC_ALL=C", KOLT_VIEW_BINARY,
                                        "--source", "--watch",     "guide"};
    return std::make_unique<TmuxPane>(tmux_, dir_, command, 100, 12);
  }

  // As editors save: the new bytes under another name, renamed onto it.
  void SaveByRename(const std::string& bytes) {
    WriteFileBytes(dir_ / "guide.txt.new", bytes);
    ASSERT_EQ(std::rename((dir_ / "guide.txt.new").c_str(), (dir_ / "guide.txt").c_str()), 0);
  }

  std::string tmux_;
  testing::TempDir dir_;
};

TEST_F(PreviewTmuxTest, FollowsEveryEditOnTheSameTopicAndKeepsTheLastGoodView) {
  auto pane = StartPreview();
  ASSERT_TRUE(pane->WaitForText("Welcome to the guide. See Keys.", true));
  pane->SendKeys({"Tab", "Enter"});
  ASSERT_TRUE(pane->WaitForText("The keys move the cursor.", true));

  // Written in place: the new text, on the topic that was shown.
  WriteFileBytes(dir_ / "guide.txt",
                 ".topic Contents\r\nWelcome to the guide. See {Keys}.\r\n"
                 ".topic Keys\r\nThe arrow keys move the cursor.\r\n");
  EXPECT_TRUE(pane->WaitForText("The arrow keys move the cursor.", true));
  EXPECT_TRUE(pane->WaitForText("guide.txt compiled again."));

  // Broken, saved by a rename: the message at its line and column, and the
  // last help file still shown.
  SaveByRename(".topic Contents\r\nWelcome {Keys.\r\n.topic Keys\r\nGone.\r\n");
  EXPECT_TRUE(
      pane->WaitForText("guide.txt:2:9: Unterminated topic reference: closing '}' is missing."));
  EXPECT_TRUE(pane->WaitForText("The arrow keys move the cursor.", true));
  // The message stays while the source does not compile, a key or not.
  pane->SendKeys({"Down"});
  EXPECT_TRUE(pane->WaitForText("guide.txt:2:9: Unterminated topic reference"));

  // Removed: said so, the view kept.
  std::remove((dir_ / "guide.txt").c_str());
  EXPECT_TRUE(pane->WaitForText("guide.txt: No such file or directory"));
  EXPECT_TRUE(pane->WaitForText("The arrow keys move the cursor.", true));

  // Made again by a rename, mended: followed.
  SaveByRename(
      ".topic Contents\r\nWelcome back. See {Keys}.\r\n"
      ".topic Keys\r\nMended keys.\r\n");
  EXPECT_TRUE(pane->WaitForText("Mended keys.", true));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

// A topic that the edit takes away: the preview goes to the first topic.
TEST_F(PreviewTmuxTest, ATopicThatIsGoneGivesTheFirstTopic) {
  auto pane = StartPreview();
  ASSERT_TRUE(pane->WaitForText("Welcome to the guide. See Keys.", true));
  pane->SendKeys({"Tab", "Enter"});
  ASSERT_TRUE(pane->WaitForText("The keys move the cursor.", true));
  SaveByRename(".topic Contents\r\nOnly the contents are left.\r\n");
  EXPECT_TRUE(pane->WaitForText("Only the contents are left.", true));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

// The way back survives a compile: each place goes to the topic with the
// same context number in the new help file, and a topic that is gone drops
// out of it.
TEST_F(PreviewTmuxTest, GoingBackAfterACompileFindsTheTopicsThatAreLeft) {
  WriteFileBytes(dir_ / "guide.txt",
                 ".topic Contents = 10\nWelcome. See {Keys}.\n"
                 ".topic Keys = 20\nThe keys. See {Mouse}.\n"
                 ".topic Mouse = 30\nThe mouse.\n");
  auto pane = StartPreview();
  ASSERT_TRUE(pane->WaitForText("Welcome. See Keys.", true));
  pane->SendKeys({"Tab", "Enter"});
  ASSERT_TRUE(pane->WaitForText("The keys. See Mouse.", true));
  pane->SendKeys({"Tab", "Enter"});
  ASSERT_TRUE(pane->WaitForText("The mouse.", true));

  // Keys is gone, a topic comes first, the contents are edited.
  SaveByRename(
      ".topic Preface = 5\nFirst.\n.topic Contents = 10\nWelcome back. See {Mouse}.\n"
      ".topic Mouse = 30\nThe mouse, edited.\n");
  ASSERT_TRUE(pane->WaitForText("The mouse, edited.", true));
  pane->SendKeys({"BSpace"});
  EXPECT_TRUE(pane->WaitForText("Welcome back. See Mouse.", true));
  pane->SendKeys({"BSpace"});
  EXPECT_TRUE(pane->WaitForText("No earlier topic."));
  EXPECT_TRUE(pane->WaitForText("Welcome back. See Mouse.", true));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

struct RefusalCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::string Source;
  std::string Errors;
};

// What stops the preview before it takes the terminal over: one line on
// standard error, exit code 2.
TEST(PreviewProcessTest, RefusesWithOneLine) {
  const std::string tooLarge(32 * 1024 * 1024 + 1, 'x');
  const RefusalCase cases[] = {
      {"a source that does not compile",
       {"--source", "s"},
       ".topic A\r\n.topc B\r\n",
       "kolt-view: s.txt:2:2: TOPIC expected\n"},
      {"no such topic",
       {"--source", "s.txt", "7"},
       ".topic A\r\n",
       "kolt-view: s.txt: No topic has the context number 7.\n"},
      {"no source", {"--source", "absent"}, "", "kolt-view: absent: No such file or directory\n"},
      {"a source too large to hold",
       {"--source", "s"},
       tooLarge,
       "kolt-view: s.txt: more than the 33554432 bytes the preview compiles in memory; compile "
       "it with kolt and view the help file\n"},
      {"--watch without --source",
       {"--watch", "s.hlp"},
       ".topic A\r\n",
       "kolt-view: --watch goes with --source (kolt-view --help tells more)\n"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    testing::TempDir dir;
    if (!c.Source.empty()) WriteFileBytes(dir / "s.txt", c.Source);
    testing::ProcessOptions options;
    options.Program = KOLT_VIEW_BINARY;
    options.Arguments = c.Arguments;
    options.WorkingDirectory = dir.path();
    testing::ProcessResult result = testing::RunProcess(options);
    EXPECT_EQ(result.StandardError, c.Errors);
    EXPECT_EQ(result.StandardOutput, "");
    EXPECT_EQ(result.ExitCode, 2);
  }
}

}  // namespace
}  // namespace kolt
