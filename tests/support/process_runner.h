// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_SUPPORT_PROCESS_RUNNER_H_
#define KOLT_TESTS_SUPPORT_PROCESS_RUNNER_H_

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolt::testing {

// How to start a program: by default the built kolt. It runs in
// `WorkingDirectory` (the test's, when empty) with standard input closed,
// the test's environment plus `Environment`, and SIGPIPE, SIGINT and SIGXFSZ
// at their defaults whatever the test process does with them.
struct ProcessOptions {
  std::string Program = KOLT_BINARY;
  std::vector<std::string> Arguments;
  std::string WorkingDirectory;
  std::vector<std::pair<std::string, std::string>> Environment;
  // Standard output is a pipe whose reading end is already closed: every
  // write to it fails with EPIPE (and raises SIGPIPE).
  bool BrokenStandardOutput = false;
};

struct ProcessResult {
  int ExitCode = -1;  // when the program ended by itself, else -1
  int Signal = 0;     // the signal that ended it, else 0
  bool TimedOut = false;
  std::string StandardOutput;
  std::string StandardError;
};

// A program started in the background. The destructor kills and reaps it if
// Wait has not been called.
class RunningProcess {
 public:
  explicit RunningProcess(const ProcessOptions& options);
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  pid_t pid() const { return pid_; }
  void SendSignal(int signal);
  // Collects output until the standard output holds `text`, the program
  // closes it, or the timeout passes. True when the text was seen.
  bool WaitForOutput(std::string_view text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Collects all output and the exit status. A program still running after
  // the timeout is killed with SIGKILL and the result says so.
  ProcessResult Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60));

 private:
  // Reads whatever is ready within the wait; false once both pipes are closed.
  bool CollectOutput(std::chrono::milliseconds wait);

  pid_t pid_ = -1;
  int outputPipe_ = -1;
  int errorPipe_ = -1;
  ProcessResult result_;
};

// Starts the program and waits for it.
ProcessResult RunProcess(const ProcessOptions& options);

// The built kolt with these arguments, run in `workingDirectory`.
ProcessResult RunKolt(const std::string& workingDirectory, std::vector<std::string> arguments);

// A built program with these arguments, run in `workingDirectory`.
ProcessResult RunProgram(const std::string& program, const std::string& workingDirectory,
                         std::vector<std::string> arguments);

}  // namespace kolt::testing

#endif  // KOLT_TESTS_SUPPORT_PROCESS_RUNNER_H_
