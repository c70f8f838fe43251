// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "support/process_runner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/temp_dir.h"

namespace kolt::testing {
namespace {

// Starts small /bin/sh scripts and checks the ProcessResult that comes back. The script follows
// -c, so a test states the child's whole behaviour in one string. RunProcess serves the tests that
// need only the final result; RunningProcess serves those that act on the child or limit its time
// before collecting the result with Wait.
ProcessOptions Shell(std::string script) {
  ProcessOptions options;
  options.Program = "/bin/sh";
  options.Arguments = {"-c", std::move(script)};
  return options;
}

TEST(ProcessRunnerTest, RunsInTheDirectoryWithStdinClosedAndCapturesBothOutputs) {
  TempDir dir;
  ProcessOptions options = Shell(
      "printf '%s|%s|' \"$(/bin/pwd)\" \"$KOLT_PROBE\";"
      "if [ -e /proc/self/fd/0 ]; then printf open; else printf closed; fi;"
      "printf oops >&2; exit 3");
  options.WorkingDirectory = dir.path();
  options.Environment = {{"KOLT_PROBE", "added"}};
  ProcessResult result = RunProcess(options);
  EXPECT_EQ(result.StandardOutput, dir.path() + "|added|closed");
  EXPECT_EQ(result.StandardError, "oops");
  EXPECT_EQ(result.ExitCode, 3);
  EXPECT_EQ(result.Signal, 0);
}

TEST(ProcessRunnerTest, AStartedProgramCanBeSignalledOnceItHasSaidSomething) {
  // exec puts sleep in the shell's own process, so SIGINT ends the very process whose status Wait
  // reports.
  RunningProcess process(Shell("printf ready; exec sleep 30"));
  ASSERT_TRUE(process.WaitForOutput("ready"));
  process.SendSignal(SIGINT);
  ProcessResult result = process.Wait();
  EXPECT_EQ(result.Signal, SIGINT);
  // Death by signal leaves no exit code, which is reported as -1.
  EXPECT_EQ(result.ExitCode, -1);
  EXPECT_EQ(result.StandardOutput, "ready");
}

TEST(ProcessRunnerTest, TheProgramGetsDefaultSignalsWhateverTheTestIgnores) {
  // Ignored signals stay ignored across exec, so a child would inherit this setting unless the
  // runner resets it.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  ProcessResult result = RunProcess(Shell("grep SigIgn /proc/self/status"));
  ::sigaction(SIGPIPE, &previous, nullptr);
  std::string mask = result.StandardOutput.substr(result.StandardOutput.find_last_of(" \t") + 1);
  unsigned long long ignored = std::stoull(mask, nullptr, 16);
  // Signal n is bit n-1 of the mask: SIGPIPE, 13 on Linux, is 0x1000.
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << result.StandardOutput;
}

TEST(ProcessRunnerTest, AProgramThatOutlivesTheTimeoutIsKilled) {
  RunningProcess process(Shell("exec sleep 30"));
  ProcessResult result = process.Wait(std::chrono::milliseconds(100));
  EXPECT_TRUE(result.TimedOut);
  EXPECT_EQ(result.Signal, SIGKILL);
}

}  // namespace
}  // namespace kolt::testing
