// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "support/input_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <thread>

namespace kolt::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Close-on-exec keeps these descriptors out of the program, which gets only the dup2 copies, as
// those lack the flag. Otherwise it would hold the writing end of its own input and never see that
// input end.
void MakePipe(int ends[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// The -1 left behind marks the pipe as closed for the loops below and makes a second call
// harmless.
void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads what one pipe has ready into `into`; closes it at its end.
void Drain(int& fd, std::string& into) {
  char bytes[65536];
  ssize_t got = ::read(fd, bytes, sizeof bytes);
  if (got > 0) {
    into.append(bytes, static_cast<std::size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    // An interrupted read leaves the pipe open for the next round. Any other error closes it, or
    // the caller's loop would keep polling a dead descriptor until the deadline.
    CloseIfOpen(fd);
  }
}

// Whether the program has read everything written to the pipe so far.
bool PipeIsEmpty(int fd) {
  int waiting = 0;
  // A failed query counts as not empty, which holds the next piece back.
  return ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0;
}

}  // namespace

ProcessResult RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
                           std::string_view input, std::chrono::milliseconds timeout) {
  InputOptions options;
  options.Timeout = timeout;
  return RunWithInput(program, arguments, input, options);
}

ProcessResult RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
                           std::string_view input, const InputOptions& options) {
  std::vector<std::string> argumentStrings{program};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into argumentStrings, which must stay unchanged until the exec. Both vectors
  // are filled before the fork, so the child allocates nothing.
  for (std::string& text : argumentStrings) argv.push_back(text.data());
  argv.push_back(nullptr);

  int in[2], out[2], err[2];
  MakePipe(in);
  MakePipe(out);
  MakePipe(err);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // An ignored signal stays ignored across exec, so the program would inherit that from the test
    // process without this reset.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &defaults, nullptr);
    if (options.AddressSpaceLimit != 0) {
      // Soft and hard limit are both set, so an unprivileged program cannot raise its own limit
      // again. Exit code 126 tells a failure here from a failed exec, which gives 127.
      rlimit limit{options.AddressSpaceLimit, options.AddressSpaceLimit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // The writing end is made non-blocking because a large input can fill the pipe: a blocking write
  // would then stop here while the program waits for its own output to be read.
  int toChild = in[1], fromOutput = out[0], fromError = err[0];
  ::fcntl(toChild, F_SETFL, O_NONBLOCK);
  // The program may stop reading early; its refusal is no failure here.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);

  ProcessResult result;
  Clock::time_point deadline = Clock::now() + options.Timeout;
  std::size_t written = 0;
  bool pieces = options.WriteSize != std::string_view::npos;
  if (input.empty()) CloseIfOpen(toChild);
  // The end of both outputs ends the loop even if input is left over; the rest is then dropped.
  while ((fromOutput >= 0 || fromError >= 0) && Clock::now() < deadline) {
    pollfd watched[3];
    int* owners[3];
    nfds_t count = 0;
    // Writing in pieces, the next piece waits until the program has read
    // the one before, which takes it microseconds: the pipe is looked at
    // again as soon as the program has had the processor.
    bool waitForReader = pieces && toChild >= 0 && !PipeIsEmpty(toChild);
    for (int* fd : {&fromOutput, &fromError, &toChild}) {
      // While the last piece is unread the input pipe is left out of the poll, since it would
      // usually report room at once and the next piece would run into the last.
      if (*fd < 0 || (fd == &toChild && waitForReader)) continue;
      watched[count] = {*fd, static_cast<short>(fd == &toChild ? POLLOUT : POLLIN), 0};
      owners[count++] = fd;
    }
    if (waitForReader) std::this_thread::yield();
    // No poll event tells that a pipe has been emptied, so that wait must not sleep here.
    // Otherwise 20 ms bounds how late the deadline is noticed.
    if (::poll(watched, count, waitForReader ? 0 : 20) < 0) continue;
    for (nfds_t i = 0; i < count; ++i) {
      if (watched[i].revents == 0) continue;
      if (owners[i] == &toChild) {
        // With a WriteSize of 4, an input of 10 bytes goes as 4, 4 and 2; with npos the whole rest
        // is offered each time.
        std::size_t size = std::min(input.size() - written, options.WriteSize);
        ssize_t put = ::write(toChild, input.data() + written, size);
        if (put > 0) written += static_cast<std::size_t>(put);
        // A full pipe or an interruption is tried again. Other errors, such as EPIPE from a
        // program that stopped reading, end the input, and closing after the last byte lets the
        // program see its end.
        if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
          CloseIfOpen(toChild);
        }
      } else {
        Drain(*owners[i], owners[i] == &fromOutput ? result.StandardOutput : result.StandardError);
      }
    }
  }
  CloseIfOpen(toChild);
  CloseIfOpen(fromOutput);
  CloseIfOpen(fromError);
  if (Clock::now() >= deadline) {
    ::kill(pid, SIGKILL);
    result.TimedOut = true;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::sigaction(SIGPIPE, &previous, nullptr);
  // Just one of these two applies to a finished program; the other field keeps its default.
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
  return result;
}

}  // namespace kolt::testing
