// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <unistd.h>

#include <cerrno>

#include "platform/standard_streams.h"

namespace kolt {
namespace {

// Writes to standard error and reads from standard input straight through their descriptors,
// starting a call again when a signal interrupts it.
class PosixStandardError final : public Console {
 public:
  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t put = ::write(STDERR_FILENO, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return;
      // write may take only part: if 3 of 10 bytes went out, the next turn offers the other 7.
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
  }
};

}  // namespace

Console& StandardError() {
  // Built on the first call; later callers share it.
  static PosixStandardError instance;
  return instance;
}

std::size_t ReadStandardInput(std::span<char> into) {
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, into.data(), into.size());
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
}

}  // namespace kolt
