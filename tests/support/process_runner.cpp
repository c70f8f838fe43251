// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "support/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace kolt::testing {
namespace {

using Clock = std::chrono::steady_clock;
// The longest single poll in the waiting loops, and so roughly how late they notice a passed
// deadline.
constexpr std::chrono::milliseconds kSlice(20);

struct Pipe {
  int Reading = -1;
  int Writing = -1;
};

// Close-on-exec leaves the program only its dup2 copies. A writing end leaked into another program
// would keep the reader from ever seeing the end of the output.
Pipe MakePipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return {ends[0], ends[1]};
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// An inherited variable is dropped when an addition has the same name, so the program does not
// find the old value first. With an addition named PATH, the inherited "PATH=/bin" is left out and
// the new entry goes at the end.
std::vector<std::string> BuildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& additions) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& [addedName, value] : additions) replaced = replaced || addedName == name;
    if (!replaced) result.emplace_back(text);
  }
  for (const auto& [name, value] : additions) result.push_back(name + "=" + value);
  return result;
}

// The result points into the given strings, which must outlive it and not change meanwhile.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Uses write and _exit because stdio and exit could flush buffers or run exit handlers copied from
// the test process. The message ends up in StandardError, with exit code 127.
[[noreturn]] void ChildFails(const char* what) {
  ssize_t ignored = ::write(STDERR_FILENO, what, std::strlen(what));
  (void)ignored;
  ::_exit(127);
}

// In the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void BecomeProgram(const char* directory, char** argv, char** envp, int output,
                                int error) {
  ::dup2(output, STDOUT_FILENO);
  ::dup2(error, STDERR_FILENO);
  ::close(STDIN_FILENO);
  // Done after the dup2 calls, so that the message reaches the parent's pipe.
  if (directory[0] != '\0' && ::chdir(directory) != 0) ChildFails("cannot enter directory\n");
  // Exec resets caught signals but keeps ignored ones ignored, hence the explicit defaults.
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &defaults, nullptr);
  ::sigaction(SIGINT, &defaults, nullptr);
  ::sigaction(SIGXFSZ, &defaults, nullptr);
  // The signal mask survives exec too; a signal blocked in the test's thread would stay blocked in
  // the program.
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(argv[0], argv, envp);
  // Reached only when execve fails, since on success it does not return.
  ChildFails("cannot execute program\n");
}

bool Past(Clock::time_point deadline) {
  return Clock::now() >= deadline;
}

}  // namespace

// All strings and pointer arrays are built before the fork. In the child another thread's lock on
// the allocator may be held for good, so allocating there could hang.
RunningProcess::RunningProcess(const ProcessOptions& options) {
  std::vector<std::string> argumentStrings{options.Program};
  argumentStrings.insert(argumentStrings.end(), options.Arguments.begin(), options.Arguments.end());
  std::vector<std::string> environmentStrings = BuildEnvironment(options.Environment);
  std::vector<char*> argv = NullTerminated(argumentStrings);
  std::vector<char*> envp = NullTerminated(environmentStrings);

  Pipe output = MakePipe();
  Pipe error = MakePipe();
  // Closed before the fork, so neither process holds a reading end when the program first writes.
  if (options.BrokenStandardOutput) CloseIfOpen(output.Reading);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    BecomeProgram(options.WorkingDirectory.c_str(), argv.data(), envp.data(), output.Writing,
                  error.Writing);
  }
  // The parent must give up its writing ends, or its reads would never report the end of the
  // output.
  CloseIfOpen(output.Writing);
  CloseIfOpen(error.Writing);
  outputPipe_ = output.Reading;
  errorPipe_ = error.Reading;
}

RunningProcess::~RunningProcess() {
  // Wait sets pid_ to -1 after reaping, which keeps this from signalling a process that has since
  // been given the same number. The kill comes first so that waitpid does not wait for the program
  // to finish by itself.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  CloseIfOpen(outputPipe_);
  CloseIfOpen(errorPipe_);
}

void RunningProcess::SendSignal(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

bool RunningProcess::CollectOutput(std::chrono::milliseconds wait) {
  pollfd watched[2];
  int* owners[2];
  nfds_t count = 0;
  for (int* fd : {&outputPipe_, &errorPipe_}) {
    if (*fd < 0) continue;
    watched[count] = {*fd, POLLIN, 0};
    owners[count++] = fd;
  }
  if (count == 0) return false;
  // A failed poll, for instance one interrupted by a signal, reports true so that the caller tries
  // again until its deadline.
  if (::poll(watched, count, static_cast<int>(wait.count())) < 0) return true;
  for (nfds_t i = 0; i < count; ++i) {
    // A hang-up also sets revents; the read then yields the remaining bytes or 0, and 0 closes the
    // pipe.
    if (watched[i].revents == 0) continue;
    char bytes[65536];
    ssize_t got = ::read(*owners[i], bytes, sizeof bytes);
    if (got > 0) {
      std::string& into =
          owners[i] == &outputPipe_ ? result_.StandardOutput : result_.StandardError;
      into.append(bytes, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      CloseIfOpen(*owners[i]);
    }
  }
  return outputPipe_ >= 0 || errorPipe_ >= 0;
}

// The whole collected output is searched each time, because the text may arrive split over two
// reads. Text collected by an earlier call counts as well and returns at once.
bool RunningProcess::WaitForOutput(std::string_view text, std::chrono::milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  while (result_.StandardOutput.find(text) == std::string::npos) {
    if (Past(deadline) || !CollectOutput(kSlice)) {
      return result_.StandardOutput.find(text) != std::string::npos;
    }
  }
  return true;
}

ProcessResult RunningProcess::Wait(std::chrono::milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  while (CollectOutput(kSlice) && !Past(deadline)) {
  }
  int status = 0;
  // Closed pipes do not mean the program has ended, so the deadline holds here too. TimedOut also
  // keeps the kill from being repeated while the loop goes on until the program is reaped.
  while (::waitpid(pid_, &status, WNOHANG) != pid_) {
    if (Past(deadline) && !result_.TimedOut) {
      ::kill(pid_, SIGKILL);
      result_.TimedOut = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  CloseIfOpen(outputPipe_);
  CloseIfOpen(errorPipe_);
  if (WIFEXITED(status)) result_.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.Signal = WTERMSIG(status);
  // The copy includes the output that WaitForOutput had already collected.
  return result_;
}

ProcessResult RunProcess(const ProcessOptions& options) {
  // The temporary lives until Wait has returned, and its destructor then finds nothing left to
  // kill.
  return RunningProcess(options).Wait();
}

ProcessResult RunKolt(const std::string& workingDirectory, std::vector<std::string> arguments) {
  return RunProgram(KOLT_BINARY, workingDirectory, std::move(arguments));
}

ProcessResult RunProgram(const std::string& program, const std::string& workingDirectory,
                         std::vector<std::string> arguments) {
  ProcessOptions options;
  options.Program = program;
  options.WorkingDirectory = workingDirectory;
  options.Arguments = std::move(arguments);
  return RunProcess(options);
}

}  // namespace kolt::testing
