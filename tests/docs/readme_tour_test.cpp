// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The README's tour, run as a new user would run it: its shell commands in
// order, in a directory laid out as the release build is, with the programs
// just built. The output shown after each command is what the command
// prints, so the tour cannot go stale when a program's output changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "docs/markdown_document.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"
#include "viewer/tmux_pane.h"

namespace kolt {
namespace {

// A command of the tour and the output the README shows for it, if any.
struct TourStep {
  std::string Commands;
  std::optional<std::string> Output;
};

std::vector<TourStep> TourSteps() {
  std::string tour =
      testing::docs::Section(testing::docs::ReadSourceFile("README.md"), "A first help file");
  std::vector<TourStep> steps;
  for (testing::docs::FencedBlock& block : testing::docs::FencedBlocks(tour)) {
    if (block.Language == "sh") {
      steps.push_back({block.Body, std::nullopt});
    } else if (block.Language == "text" && !steps.empty() && !steps.back().Output) {
      steps.back().Output = block.Body;
    }
  }
  return steps;
}

// build/release as the quick start leaves it, as far as the tour uses it.
void LayOutReleaseBuild(const testing::TempDir& dir) {
  const std::pair<const char*, const char*> programs[] = {
      {"src/kolt", KOLT_BINARY},
      {"tools/dump/kolt-dump", KOLT_DUMP_BINARY},
      {"tools/symbols/kolt-symbols", KOLT_SYMBOLS_BINARY},
      {"tools/view/kolt-view", KOLT_VIEW_BINARY},
  };
  for (const auto& [place, binary] : programs) {
    std::filesystem::path link = dir / (std::string("build/release/") + place);
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(binary, link);
  }
}

// The viewer needs a terminal: it runs in a tmux pane once the other steps
// have made its help file.
bool NeedsATerminal(const TourStep& step) {
  return step.Commands.starts_with("tools/view/");
}

// The viewer's screen as the tour shows it: in a window of 64 columns, the
// empty rows left out.
std::string ViewerScreen(const testing::TempDir& dir, const std::string& command) {
  std::string tmux = testing::FindOnPath("tmux");
  if (tmux.empty()) {
    ADD_FAILURE() << "the tour's viewer step needs tmux (the Debian package tmux)";
    return {};
  }
  std::string line = command.substr(0, command.find('\n'));
  testing::TmuxPane pane(tmux, dir, {"/bin/sh", "-c", "cd build/release && exec " + line}, 64, 24);
  EXPECT_TRUE(pane.WaitForText("Topic 100"));
  std::string screen;
  for (const std::string& row : pane.Screen()) {
    if (!row.empty()) screen += row + "\n";
  }
  pane.SendKeys({"q"});
  return screen;
}

constexpr std::string_view kStepMark = "\n--- next step ---\n";

TEST(ReadmeTourTest, EveryCommandPrintsWhatTheTourShows) {
  std::vector<TourStep> steps = TourSteps();
  ASSERT_GE(steps.size(), 5u);
  std::string script = "exec 2>&1\n";
  for (const TourStep& step : steps) {
    if (!NeedsATerminal(step)) script += step.Commands;
    script +=
        "printf '" + std::regex_replace(std::string(kStepMark), std::regex("\n"), "\\n") + "'\n";
  }
  testing::TempDir dir;
  LayOutReleaseBuild(dir);
  testing::ProcessOptions options;
  options.Program = "/bin/sh";
  options.Arguments = {"-c", script};
  options.WorkingDirectory = dir.path();
  testing::ProcessResult result = testing::RunProcess(options);
  ASSERT_EQ(result.ExitCode, 0) << result.StandardOutput;

  // kolt ends its lines with CR LF; the README shows them as lines.
  std::string printed = std::regex_replace(result.StandardOutput, std::regex("\r\n"), "\n");
  std::size_t start = 0;
  for (const TourStep& step : steps) {
    std::size_t mark = printed.find(kStepMark, start);
    ASSERT_NE(mark, std::string::npos);
    std::string output = printed.substr(start, mark - start);
    start = mark + kStepMark.size();
    if (!step.Output) continue;
    SCOPED_TRACE(step.Commands);
    EXPECT_EQ(NeedsATerminal(step) ? ViewerScreen(dir, step.Commands) : output, *step.Output);
  }
}

}  // namespace
}  // namespace kolt
