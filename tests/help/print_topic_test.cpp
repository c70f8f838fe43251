// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The C example, examples/c/print_topic.c, run as a user runs it: its
// standard output and exit code, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/golden.h"
#include "support/process_runner.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;

// Runs the print_topic binary as a child process and holds its exit code, standard output and
// standard error to exact values. One test compares a laid-out topic with a golden file, the other
// goes through a table of calls that must fail.
ProcessResult RunPrintTopic(std::vector<std::string> arguments) {
  ProcessOptions options;
  options.Program = KOLT_PRINT_TOPIC_BINARY;
  options.Arguments = std::move(arguments);
  return testing::RunProcess(options);
}

std::string Showcase() {
  return std::string(KOLT_TEST_DATA) + "/tools/showcase.hlp";
}

TEST(PrintTopicTest, PrintsATopicLaidOutWithItsCrossReferences) {
  // Topic 20 at a width of 30 columns; the golden file's name carries the same two numbers.
  ProcessResult result = RunPrintTopic({Showcase(), "20", "30"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardError, "");
  EXPECT_TRUE(testing::MatchesGolden(result.StandardOutput, "help/print_topic_20_at_30.txt"));
}

TEST(PrintTopicTest, SaysWhatWentWrong) {
  struct Case {
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string StandardError;
  };
  // Exit code 1 goes with a request that could not be met, 2 with a missing argument.
  const Case cases[] = {
      {{Showcase(), "7"}, 1, "print_topic: No topic has the context number 7.\n"},
      {{"/nonexistent.hlp", "1"}, 1, "print_topic: Could not open the help file.\n"},
      {{Showcase(), "21", "0"},
       1,
       "print_topic: The width must be from 1 to 32767 columns, not 0.\n"},
      {{Showcase()}, 2, "usage: print_topic HELP-FILE NUMBER [WIDTH]\n"},
  };
  for (const Case& c : cases) {
    ProcessResult result = RunPrintTopic(c.Arguments);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << c.StandardError;
    // A failed call leaves standard output empty, so the message appears on standard error alone.
    EXPECT_EQ(result.StandardOutput, "");
    EXPECT_EQ(result.StandardError, c.StandardError);
  }
}

}  // namespace
}  // namespace kolt
