// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_SUPPORT_INPUT_PROCESS_H_
#define KOLT_TESTS_SUPPORT_INPUT_PROCESS_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/process_runner.h"

namespace kolt::testing {

struct InputOptions {
  std::chrono::milliseconds Timeout = std::chrono::seconds(60);
  // The input goes in writes of at most this many bytes, each one only once
  // the program has read all of the one before: so the program's reads are
  // of this size, or smaller where it asks for fewer bytes.
  std::size_t WriteSize = std::string_view::npos;
  // The program's address space in bytes (RLIMIT_AS), when not 0.
  std::uint64_t AddressSpaceLimit = 0;
};

// Runs a program with `input` on its standard input, written while its
// output is read so that neither side waits for the other, then closed.
ProcessResult RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
                           std::string_view input, const InputOptions& options);
ProcessResult RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
                           std::string_view input,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60));

}  // namespace kolt::testing

#endif  // KOLT_TESTS_SUPPORT_INPUT_PROCESS_H_
