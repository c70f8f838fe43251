// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace kolt {
namespace {

// Gives access to the process's standard streams: unbuffered writing to standard output, the three
// descriptors as file handles, and terminal checks passed on to PosixFileSystem.
class PosixStream final : public Console {
 public:
  explicit PosixStream(int fd) : fd_(fd) {}

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t put = ::write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      // Zero ends the loop too, since retrying without progress could spin forever.
      if (put <= 0) return;  // ignored, a closed pipe included
      // A write may take only part of the bytes; the rest goes round again.
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
  }

 private:
  int fd_;
};

}  // namespace

Console& StandardOutput() {
  static PosixStream instance(STDOUT_FILENO);
  return instance;
}

FileHandle StandardInputHandle() {
  return STDIN_FILENO;
}

FileHandle StandardOutputHandle() {
  return STDOUT_FILENO;
}

FileHandle StandardErrorHandle() {
  return STDERR_FILENO;
}

bool StandardInputIsTerminal() {
  return PosixFileSystem().IsTerminal(STDIN_FILENO);
}

bool StandardOutputIsTerminal() {
  return PosixFileSystem().IsTerminal(STDOUT_FILENO);
}

}  // namespace kolt
