// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_PO_PO_TEST_SUPPORT_H_
#define KOLT_TESTS_PO_PO_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/process_runner.h"

namespace kolt::testing {

// Runs command-line programs for the tests and reduces the dump of a help file to lines that can
// be compared. RunTool fills in the process options and hands them to RunProcess; RunPo and
// ContextIndex go through it with a program path taken from a macro. ContextIndex reports trouble
// through gtest expectations that do not stop it, so it belongs inside a running test.
inline ProcessResult RunTool(const std::string& program, std::vector<std::string> arguments,
                             const std::string& directory) {
  ProcessOptions options;
  options.Program = program;
  options.Arguments = std::move(arguments);
  options.WorkingDirectory = directory;
  return RunProcess(options);
}

inline ProcessResult RunPo(std::vector<std::string> arguments, const std::string& directory) {
  return RunTool(KOLT_PO_BINARY, std::move(arguments), directory);
}

// Needs all five paths to be non-empty; whether the programs exist or run is not checked here.
inline bool HasGettext() {
  return std::string(KOLT_MSGFMT).size() > 0 && std::string(KOLT_MSGINIT).size() > 0 &&
         std::string(KOLT_MSGEN).size() > 0 && std::string(KOLT_MSGMERGE).size() > 0 &&
         std::string(KOLT_MSGCONV).size() > 0;
}

// The help file's index as kolt-dump shows it, each slot's context number
// and topic record without the file position, which a translation moves.
inline std::vector<std::string> ContextIndex(const std::string& helpFile) {
  ProcessResult dump = RunTool(KOLT_DUMP_BINARY, {helpFile}, ".");
  EXPECT_EQ(dump.ExitCode, 0) << dump.StandardError;
  std::vector<std::string> slots;
  std::stringstream lines(dump.StandardOutput);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.starts_with("  slot ")) continue;
    // Drops the part from " at " up to the next colon, so "  slot 3 at 120: x" becomes "  slot 3:
    // x".
    std::size_t at = line.find(" at ");
    std::size_t colon = line.find(':', at);
    slots.push_back(line.substr(0, at) + line.substr(colon));
  }
  EXPECT_FALSE(slots.empty()) << dump.StandardOutput;
  return slots;
}

}  // namespace kolt::testing

#endif  // KOLT_TESTS_PO_PO_TEST_SUPPORT_H_
