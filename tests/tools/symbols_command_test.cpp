// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-symbols in the process, on a file system that fails.

#include "symbols/symbols_command.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/faulty_file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

struct SymbolsRun {
  int ExitCode = 0;
  std::string Output;
  std::string Errors;
};

SymbolsRun RunSymbols(std::vector<std::string_view> arguments, FileSystem& fileSystem) {
  CapturingConsole output;
  CapturingConsole errors;
  Diagnostics diagnostics(kSymbolsTool.Name, errors);
  ToolContext context{kSymbolsTool, output, diagnostics, fileSystem};
  int exitCode = RunTool(arguments, context, RunSymbolsCommand);
  return {exitCode, output.text(), errors.text()};
}

// A failed write, a failed close and a failed rename each leave what the
// name held before, byte for byte, and no file of their own.
TEST(SymbolsCommandTest, AFailedWriteLeavesThePreviousHeader) {
  const Fault faults[] = {
      {FileOperation::kWrite, 1, FaultKind::kDiskFull, ENOSPC},
      {FileOperation::kWrite, 1, FaultKind::kShort, EIO, true},
      // The source is opened and closed twice (once to learn whether it can
      // be read, once to read it): the header's close is the third.
      {FileOperation::kClose, 3, FaultKind::kRefused, EIO},
      {FileOperation::kRename, 1, FaultKind::kRefused, EXDEV},
      {FileOperation::kCreate, 1, FaultKind::kRefused, EACCES},
  };
  const std::string reasons[] = {"No space left on device", "No space left on device",
                                 "Input/output error", "Invalid cross-device link",
                                 "Permission denied"};
  for (std::size_t i = 0; i < std::size(faults); ++i) {
    SCOPED_TRACE(reasons[i]);
    TempDir dir;
    WriteFileBytes(dir / "help.txt", ".topic Intro\r\nText.\r\n");
    WriteFileBytes(dir / "help.h", "the previous header\n");
    std::string source = dir / "help.txt";
    std::string output = dir / "help.h";
    FaultyFileSystem fileSystem;
    fileSystem.Inject(faults[i]);
    SymbolsRun run = RunSymbols({source, "-o", output}, fileSystem);
    EXPECT_EQ(run.ExitCode, kSymbolsExitCannotRun);
    EXPECT_EQ(run.Errors, "kolt-symbols: " + output + ": " + reasons[i] + "\n");
    EXPECT_EQ(ReadFileBytes(output), "the previous header\n");
    std::vector<std::string> left = fileSystem.ListDirectory(dir.path());
    EXPECT_EQ(left.size(), 4u) << "a temporary file was left behind";
  }
}

TEST(SymbolsCommandTest, OutOfMemoryIsOneLineAndTheFailureCode) {
  TempDir dir;
  WriteFileBytes(dir / "help.txt", ".topic Intro\r\nText.\r\n");
  ToolBody exhausted = [](std::span<const std::string_view>, ToolContext&) -> int {
    throw std::bad_alloc();
  };
  CapturingConsole output;
  CapturingConsole errors;
  Diagnostics diagnostics(kSymbolsTool.Name, errors);
  ToolContext context{kSymbolsTool, output, diagnostics, PosixFileSystem()};
  std::vector<std::string_view> arguments = {"help.txt"};
  EXPECT_EQ(RunTool(arguments, context, exhausted), kSymbolsExitCannotRun);
  EXPECT_EQ(errors.text(), "kolt-symbols: out of memory\n");
  EXPECT_EQ(output.text(), "");
}

}  // namespace
}  // namespace kolt
