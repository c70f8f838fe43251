// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-view refuses what it cannot show before it takes the terminal over:
// one line on standard error, nothing on standard output, exit code 2. No
// terminal is needed to see it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"
#include "viewer/viewer_fixture.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;

TEST(ViewerProcessTest, WhatCannotBeShownIsOneLineOnStandardErrorAndExitCodeTwo) {
  testing::TempDir dir;
  std::string fixture = testing::CompileViewerFixture(dir);
  std::string helpFile = testing::ReadFileBytes(dir / fixture);
  testing::WriteFileBytes(dir / "notes.txt", "Plain text.\n");
  testing::WriteFileBytes(dir / "cut.hlp", helpFile.substr(0, helpFile.size() - 10));
  struct Case {
    std::vector<std::string> Arguments;
    std::string StandardError;
  };
  const Case cases[] = {
      {{},
       "kolt-view: one help file and at most one context number (kolt-view --help tells "
       "more)\n"},
      {{fixture, "20", "30"},
       "kolt-view: one help file and at most one context number (kolt-view --help tells "
       "more)\n"},
      {{fixture, "twenty"},
       "kolt-view: the context number must be a decimal number from 0 to 65535, not "
       "\"twenty\". (kolt-view --help tells more)\n"},
      {{"absent.hlp"}, "kolt-view: absent.hlp: No such file or directory\n"},
      {{"notes.txt"}, "kolt-view: notes.txt: Not a help file.\n"},
      {{"cut.hlp"},
       "kolt-view: cut.hlp: Damaged help file: the file is shorter than its header says.\n"},
      {{fixture, "77"}, "kolt-view: fixture.hlp: No topic has the context number 77.\n"},
      // A sound file and a topic, but no terminal to show it on.
      {{fixture}, "kolt-view: standard input is not a terminal\n"},
  };
  for (const Case& c : cases) {
    ProcessOptions options;
    options.Program = KOLT_VIEW_BINARY;
    options.Arguments = c.Arguments;
    options.WorkingDirectory = dir.path();
    ProcessResult result = testing::RunProcess(options);
    EXPECT_EQ(result.ExitCode, 2) << c.StandardError;
    EXPECT_EQ(result.StandardError, c.StandardError);
    EXPECT_EQ(result.StandardOutput, "") << c.StandardError;
  }
}

}  // namespace
}  // namespace kolt
