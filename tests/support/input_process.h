// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_SUPPORT_INPUT_PROCESS_H_
#define KOLT_TESTS_SUPPORT_INPUT_PROCESS_H_

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/process_runner.h"

namespace kolt::testing {

// Runs a program with `input` on its standard input, written while its
// output is read so that neither side waits for the other, then closed.
ProcessResult RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
                           std::string_view input,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60));

}  // namespace kolt::testing

#endif  // KOLT_TESTS_SUPPORT_INPUT_PROCESS_H_
