// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_VIEWER_TMUX_PANE_H_
#define KOLT_TESTS_VIEWER_TMUX_PANE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt::testing {

// The path of an executable program on PATH, or empty.
inline std::string FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    std::string candidate = (directory.empty() ? "." : directory) + "/" + std::string(name);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// A program in the one pane of a private tmux server (its own socket, no
// status bar, a fixed window size): keys go in with send-keys, the screen
// comes out with capture-pane. The destructor stops the server.
class TmuxPane {
 public:
  // How long a wait for the screen may take at most: a bound against a
  // hang, not a measure of speed.
  static constexpr std::chrono::seconds kPatience{10};

  TmuxPane(const std::string& tmux, const TempDir& dir, const std::vector<std::string>& command,
           int width, int height)
      : tmux_(tmux),
        socket_("kolt-test-" + std::to_string(::getpid())),
        exitCodeFile_(dir / "exit-code") {
    WriteFileBytes(dir / "tmux.conf",
                   "set -g remain-on-exit on\nset -g status off\nset -g default-terminal screen\n");
    std::vector<std::string> arguments = {
        "-f", dir / "tmux.conf",      "new-session", "-d",   "-x", std::to_string(width),
        "-y", std::to_string(height), "-s",          "view", "-c", dir.path(),
        "--"};
    // A shell runs the program and writes its exit code to a file: tmux
    // does not always learn the exit status of a pane's program.
    arguments.insert(arguments.end(), {"/bin/sh", "-c", "\"$@\"; echo $? >\"$0\"", exitCodeFile_});
    arguments.insert(arguments.end(), command.begin(), command.end());
    ProcessResult started = Tmux(arguments);
    EXPECT_EQ(started.ExitCode, 0) << started.StandardError;
  }
  ~TmuxPane() { Tmux({"kill-server"}); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Key names as send-keys takes them: "Tab", "BTab", "Enter", "BSpace", "q".
  void SendKeys(std::initializer_list<std::string> keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", "view"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Tmux(arguments);
  }
  void TypeText(const std::string& text) { Tmux({"send-keys", "-t", "view", "-l", text}); }
  void Resize(int width, int height) {
    Tmux(
        {"resize-window", "-t", "view", "-x", std::to_string(width), "-y", std::to_string(height)});
  }

  // The screen's rows, without trailing blanks.
  std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    std::stringstream lines(Tmux({"capture-pane", "-p", "-t", "view"}).StandardOutput);
    std::string row;
    while (std::getline(lines, row)) rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
    return rows;
  }

  // Polls the screen until a row shows the text, or a row's whole text is
  // `row` when exact; the failure shows the last screen.
  ::testing::AssertionResult WaitForText(std::string_view text, bool exact = false) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::vector<std::string> rows;
    while (true) {
      rows = Screen();
      for (const std::string& row : rows) {
        if (exact ? row == text : row.find(text) != std::string::npos) {
          return ::testing::AssertionSuccess();
        }
      }
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto failure = ::testing::AssertionFailure();
    failure << "the screen never showed \"" << text << "\"; it shows:\n";
    for (const std::string& row : rows) failure << "|" << row << "\n";
    return failure;
  }

  // Waits for the program to end; its exit code, or none if it is still running.
  std::optional<int> WaitForExit() {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() <= deadline) {
      if (FileExists(exitCodeFile_)) {
        std::string written = ReadFileBytes(exitCodeFile_);
        if (written.ends_with('\n')) return std::stoi(written);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

 private:
  ProcessResult Tmux(std::vector<std::string> arguments) {
    ProcessOptions options;
    options.Program = tmux_;
    options.Arguments = {"-u", "-L", socket_};
    options.Arguments.insert(options.Arguments.end(), arguments.begin(), arguments.end());
    options.Environment = {{"TMUX", ""}, {"LC_ALL", "C.UTF-8"}};
    return RunProcess(options);
  }

  std::string tmux_;
  std::string socket_;
  std::string exitCodeFile_;
};

}  // namespace kolt::testing

#endif  // KOLT_TESTS_VIEWER_TMUX_PANE_H_
