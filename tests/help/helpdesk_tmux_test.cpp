// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The Python example application, examples/python/helpdesk.py, in a
// terminal: F1 opens the help of the screen it is on, Tab and Enter follow a
// cross-reference, Backspace goes back and Esc leaves the help.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"
#include "viewer/tmux_pane.h"

namespace kolt {
namespace {

using testing::TmuxPane;

// Drives the Python help desk script as a child process, once inside a tmux pane that takes keys
// and is searched for text, and once directly with its output captured. SetUp runs before each
// test and skips it when the build is sanitized or when Python or tmux is not there. The pane test
// is one long path: each wait confirms that the screen has changed before the next keys go out, so
// its steps cannot be reordered.
class HelpdeskTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef KOLT_SANITIZED_BUILD
    GTEST_SKIP() << "Python cannot load a library built with the sanitizers";
#endif
    if (std::string(KOLT_PYTHON).empty()) GTEST_SKIP() << "Python is not installed";
    tmux_ = testing::FindOnPath("tmux");
    if (tmux_.empty()) GTEST_SKIP() << "tmux is not installed";
  }

  // The script is started through env, which sets the three variables for that process alone and
  // leaves the environment of the test untouched. The help file is the script's only argument.
  std::unique_ptr<TmuxPane> StartHelpdesk(const std::string& helpFile) {
    std::vector<std::string> command = {"env",
                                        "PYTHONPATH=" KOLT_PYTHON_PACKAGE_DIR,
                                        "KOLT_HELP_LIBRARY=" KOLT_HELP_SHARED_LIBRARY,
                                        "PYTHONDONTWRITEBYTECODE=1",
                                        KOLT_PYTHON,
                                        KOLT_HELPDESK_SCRIPT,
                                        helpFile};
    return std::make_unique<TmuxPane>(tmux_, dir_, command, 70, 12);
  }

  // Filled by SetUp; a test body runs only when it is not empty.
  std::string tmux_;
  testing::TempDir dir_;
};

TEST_F(HelpdeskTmuxTest, F1ShowsTheHelpOfTheScreenAndFollowsCrossReferences) {
  auto pane = StartHelpdesk(KOLT_HELPDESK_HELP_FILE);
  // Waiting for the list first keeps F1 from being sent before the script can read keys. ASSERT is
  // used where later steps need the screen reached, EXPECT where only the text is checked.
  ASSERT_TRUE(pane->WaitForText("Tickets", true));

  pane->SendKeys({"F1"});
  ASSERT_TRUE(pane->WaitForText(" Help 10  Tab link  Enter follow  Bksp back  Esc close"));
  EXPECT_TRUE(pane->WaitForText(
      "The ticket list shows every open ticket, the newest first. Move with", true));

  // The first cross-reference leads to the keys.
  pane->SendKeys({"Tab"});
  // Tab moves on and BTab moves back, so Enter follows the reference that was selected when the
  // topic opened, the one to topic 30.
  pane->SendKeys({"BTab"});
  pane->SendKeys({"Enter"});
  ASSERT_TRUE(pane->WaitForText(" Help 30"));
  EXPECT_TRUE(pane->WaitForText("  F1         help on the screen you are on", true));

  pane->SendKeys({"BSpace"});
  ASSERT_TRUE(pane->WaitForText(" Help 10"));
  // The second one, to the ticket's topic.
  pane->SendKeys({"Tab", "Enter"});
  ASSERT_TRUE(pane->WaitForText(" Help 20"));

  pane->SendKeys({"Escape"});
  ASSERT_TRUE(pane->WaitForText(" F1 help  Enter open  q quit"));

  // On a ticket, F1 opens the ticket's help.
  pane->SendKeys({"Down", "Enter"});
  ASSERT_TRUE(pane->WaitForText("Ticket: Cannot reach the wiki", true));
  pane->SendKeys({"F1"});
  ASSERT_TRUE(pane->WaitForText(" Help 20"));
  EXPECT_TRUE(pane->WaitForText(
      "A ticket shows who asked, when, and what they wrote. Press Esc to go", true));
  pane->SendKeys({"Escape"});
  ASSERT_TRUE(pane->WaitForText(" F1 help  Esc back"));
  // The first key leaves the ticket for the list and the second quits from there.
  pane->SendKeys({"Escape", "q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

TEST_F(HelpdeskTmuxTest, AFileThatIsNoHelpFileIsRefusedWithTheLibrarysMessage) {
  testing::ProcessOptions options;
  options.Program = KOLT_PYTHON;
  // The script is handed its own source as the help file: a file that surely exists and can be
  // read, so the refusal is about its content and not about opening it.
  options.Arguments = {KOLT_HELPDESK_SCRIPT, KOLT_HELPDESK_SCRIPT};
  options.Environment = {{"PYTHONPATH", KOLT_PYTHON_PACKAGE_DIR},
                         {"KOLT_HELP_LIBRARY", KOLT_HELP_SHARED_LIBRARY},
                         {"PYTHONDONTWRITEBYTECODE", "1"}};
  testing::ProcessResult result = testing::RunProcess(options);
  EXPECT_EQ(result.ExitCode, 1);
  // The refusal comes before anything is drawn, so nothing may reach standard output.
  EXPECT_EQ(result.StandardOutput, "");
  EXPECT_EQ(result.StandardError, "helpdesk.py: Not a help file.\n");
}

}  // namespace
}  // namespace kolt
