// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// No exception leaves the program: one thrown where none is expected, by a
// fault of the program itself, ends the run with "Internal error." and exit
// code 1, after the same cleanup as any failed run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "driver/banner.h"
#include "driver/driver.h"
#include "platform/console.h"
#include "platform/faulty_file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

// Throws from the chosen operation's first call, as a guard deep in a layer
// would.
class ThrowingFileSystem : public FaultyFileSystem {
 public:
  explicit ThrowingFileSystem(FileOperation operation) : operation_(operation) {}

  bool QueryAttributes(const std::string& path) override {
    ThrowIf(FileOperation::kQuery);
    return FaultyFileSystem::QueryAttributes(path);
  }
  IoResult Write(FileHandle file, std::span<const std::byte> from) override {
    ThrowIf(FileOperation::kWrite);
    return FaultyFileSystem::Write(file, from);
  }

 private:
  void ThrowIf(FileOperation operation) {
    if (operation == operation_) throw std::length_error("a guard that fired");
  }
  FileOperation operation_;
};

struct EscapeCase {
  const char* Where;
  FileOperation Operation;
  std::string Message;
};

TEST(RunCompilerTest, AnExceptionFromBelowEndsTheRunWithAnInternalError) {
  TempDir dir;
  WriteFileBytes(dir / "help.txt", ".topic Intro\r\nText.\r\n");
  std::string output = dir / "help.hlp";
  // Messages name the help file as derived from the command line: upper case.
  std::string shownOutput = output;
  std::ranges::transform(shownOutput, shownOutput.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const EscapeCase cases[] = {
      {"before the run", FileOperation::kQuery, "Error:  Internal error."},
      {"writing the help file", FileOperation::kWrite,
       "Error: " + shownOutput + " Internal error."},
  };
  for (const EscapeCase& c : cases) {
    ThrowingFileSystem fileSystem(c.Operation);
    CapturingConsole console;
    std::string source = dir / "help.txt";
    std::vector<std::string_view> arguments = {source, output};
    EXPECT_EQ(RunCompiler(arguments, console, fileSystem), 1) << c.Where;
    EXPECT_EQ(console.text(), std::string(kBanner) + c.Message) << c.Where;
    EXPECT_EQ(fileSystem.Calls(FileOperation::kOpen),
              fileSystem.Calls(FileOperation::kClose) - fileSystem.Calls(FileOperation::kCreate))
        << c.Where << ": every file opened is closed";
  }
}

}  // namespace
}  // namespace kolt
