// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "support/temp_dir.h"

namespace kolt::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the newline, and a newline at the very end adds no empty last line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Only the exact value 1 turns rewriting on; with the variable unset, empty or "true" the files
// are compared.
bool UpdatingGoldenFiles() {
  const char* update = std::getenv("KOLT_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

}  // namespace

std::string GoldenPath(std::string_view name) {
  return std::string(KOLT_TEST_DATA) + "/golden/" + std::string(name);
}

// Lines are paired by index and never realigned, so one inserted byte can make every later line
// differ; maxLines keeps that readable. Where one dump is longer, its extra lines appear alone:
// with 3 expected and 5 actual lines, the last two have only a "+" side.
std::string HexDiff(std::string_view expected, std::string_view actual, std::size_t maxLines) {
  std::vector<std::string> want = Lines(HexDump(expected));
  std::vector<std::string> got = Lines(HexDump(actual));
  std::string diff;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < std::max(want.size(), got.size()) && shown < maxLines; ++i) {
    const std::string* wantLine = i < want.size() ? &want[i] : nullptr;
    const std::string* gotLine = i < got.size() ? &got[i] : nullptr;
    if (wantLine && gotLine && *wantLine == *gotLine) continue;
    if (wantLine) diff += "- " + *wantLine + "\n";
    if (gotLine) diff += "+ " + *gotLine + "\n";
    ++shown;
  }
  return diff;
}

::testing::AssertionResult MatchesGolden(std::string_view actual, std::string_view name) {
  std::string path = GoldenPath(name);
  // This comes before the check that the file exists, so that a new golden file can be created the
  // same way as an old one is rewritten.
  if (UpdatingGoldenFiles()) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFileBytes(path, actual);
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  if (!FileExists(path)) {
    return ::testing::AssertionFailure()
           << "no golden file " << path << " (run with KOLT_UPDATE_GOLDEN=1 to write it)";
  }
  std::string expected = ReadFileBytes(path);
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t first = 0;
  // When one text is the start of the other, the loop stops at the shorter length: "abc" against
  // "abcd" gives offset 3.
  while (first < expected.size() && first < actual.size() && expected[first] == actual[first]) {
    ++first;
  }
  return ::testing::AssertionFailure()
         << "bytes differ from " << path << ": expected " << expected.size() << " bytes, got "
         << actual.size() << ", first difference at offset " << first << "\n"
         << HexDiff(expected, actual);
}

}  // namespace kolt::testing
