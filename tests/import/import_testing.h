// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_IMPORT_IMPORT_TESTING_H_
#define KOLT_TESTS_IMPORT_IMPORT_TESTING_H_

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt::testing {

// The built kolt-import with these arguments, run in the directory.
inline ProcessResult RunImport(const std::string& directory, std::vector<std::string> arguments) {
  ProcessOptions options;
  options.Program = KOLT_IMPORT_BINARY;
  options.Arguments = std::move(arguments);
  options.WorkingDirectory = directory;
  return RunProcess(options);
}

inline ProcessResult RunTool(const char* program, const std::string& directory,
                             std::vector<std::string> arguments) {
  ProcessOptions options;
  options.Program = program;
  options.Arguments = std::move(arguments);
  options.WorkingDirectory = directory;
  return RunProcess(options);
}

// The .md files under a folder, sorted.
inline std::vector<std::string> MarkdownFilesUnder(const std::string& root) {
  std::vector<std::string> found;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".md") found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Lines joined by "\n" as the source writes them, each ended by CR LF.
inline std::string WithCrLf(std::string_view lines) {
  std::string out;
  for (char c : lines) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The source without its first line, the comment that names the files.
inline std::string WithoutComment(const std::string& source) {
  std::size_t end = source.find("\r\n");
  if (end == std::string::npos || !source.starts_with(";")) return source;
  return source.substr(end + 2 + (source.compare(end + 2, 2, "\r\n") == 0 ? 2 : 0));
}

}  // namespace kolt::testing

#endif  // KOLT_TESTS_IMPORT_IMPORT_TESTING_H_
