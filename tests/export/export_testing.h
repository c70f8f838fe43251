// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_EXPORT_EXPORT_TESTING_H_
#define KOLT_TESTS_EXPORT_EXPORT_TESTING_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt::testing {

// The built kolt-export with these arguments, run in the directory.
inline ProcessResult RunExport(const std::string& directory, std::vector<std::string> arguments) {
  ProcessOptions options;
  options.Program = KOLT_EXPORT_BINARY;
  options.Arguments = std::move(arguments);
  options.WorkingDirectory = directory;
  return RunProcess(options);
}

// Compiles the source bytes with the real kolt into dir/name.hlp and
// returns that path; the test fails if kolt does not finish the file.
// The names in the directory, hidden ones included, in order.
inline std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string CompileHelp(const TempDir& dir, const std::string& name,
                               const std::string& source) {
  WriteFileBytes(dir / (name + ".txt"), source);
  ProcessResult result = RunKolt(dir.path(), {name + ".txt", name + ".hlp"});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  return dir / (name + ".hlp");
}

// A small help file with what every export shows: two topics, wrapped and
// unwrapped text, a blank line, a code page 437 byte, a resolved and an
// unresolved cross-reference, literal braces and a tab.
inline const char kSampleSource[] =
    ".topic Contents=10, Start\r\n"
    "Welcome to the sample. See {the details:Details} or {nothing:Missing}.\r\n"
    "\r\n"
    "  Keys:\tF1 help\r\n"
    "  {{braces} stay\r\n"
    ".topic Details=20\r\n"
    "The details say caf\x82 and back to the {Contents}.\r\n";

}  // namespace kolt::testing

#endif  // KOLT_TESTS_EXPORT_EXPORT_TESTING_H_
