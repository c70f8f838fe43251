// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Where a program writes a file that does not exist yet, on a file system
// that tells capitals from small letters: the folders above it are found
// whatever their letter case, as a source is, and the new last part is
// created as the program names it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::ProcessOptions;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kSource = ".topic A\r\nx\r\n";

struct FolderCase {
  std::string Typed;    // the output as typed
  std::string Written;  // where it must land, below the run's folder
};

// With SUB/DEEP on disk: for kolt, the typed name with ".hlp" added.
const FolderCase kCases[] = {
    {"sub/out", "SUB/out"},
    {"Sub/Out", "SUB/Out"},
    {"sub/../out", "out"},
    {"./sub/./out", "SUB/out"},
    {"sub/deep/out", "SUB/DEEP/out"},
    {"SUB/Deep/../deep/out", "SUB/DEEP/out"},
    {"sub//out", "SUB/out"},
};

testing::ProcessResult RunIn(std::string program, std::vector<std::string> arguments,
                             const TempDir& dir) {
  ProcessOptions options;
  options.Program = std::move(program);
  options.Arguments = std::move(arguments);
  options.WorkingDirectory = dir.path();
  return testing::RunProcess(options);
}

void MakeFolders(const TempDir& dir) {
  ASSERT_EQ(::mkdir((dir / "SUB").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((dir / "SUB/DEEP").c_str(), 0777), 0);
}

// Nothing but what was there and the one file written.
std::string Listing(const TempDir& dir) {
  return RunIn("/bin/sh", {"-c", "find . | LC_ALL=C sort"}, dir).StandardOutput;
}

TEST(OutputFolderCaseProcessTest, KoltWritesItsHelpFileIntoFoldersOfAnyCase) {
  for (const FolderCase& c : kCases) {
    SCOPED_TRACE(c.Typed);
    TempDir dir;
    MakeFolders(dir);
    WriteFileBytes(dir / "A.TXT", kSource);
    auto result = testing::RunKolt(dir.path(), {"a", c.Typed});
    EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
    EXPECT_TRUE(FileExists(dir / (c.Written + ".hlp"))) << Listing(dir);
    TempDir expected;
    MakeFolders(expected);
    WriteFileBytes(expected / "A.TXT", kSource);
    WriteFileBytes(expected / (c.Written + ".hlp"), "");
    EXPECT_EQ(Listing(dir), Listing(expected));
  }
}

TEST(OutputFolderCaseProcessTest, KoltWithoutAHelpFileNameWritesBesideTheSourceItFound) {
  TempDir dir;
  MakeFolders(dir);
  WriteFileBytes(dir / "SUB/DEEP/A.TXT", kSource);
  auto result = testing::RunKolt(dir.path(), {"sub/deep/a"});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_TRUE(FileExists(dir / "SUB/DEEP/A.HLP")) << Listing(dir);
}

TEST(OutputFolderCaseProcessTest, AFolderThatDoesNotExistInAnyCaseIsStillRefused) {
  TempDir dir;
  WriteFileBytes(dir / "A.TXT", kSource);
  auto result = testing::RunKolt(dir.path(), {"a", "none/out"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.StandardOutput.find("Could not create NONE/OUT.HLP"), std::string::npos)
      << result.StandardOutput;
}

TEST(OutputFolderCaseProcessTest, KoltSymbolsWritesIntoFoldersOfAnyCase) {
  for (const FolderCase& c : kCases) {
    SCOPED_TRACE(c.Typed);
    TempDir dir;
    MakeFolders(dir);
    WriteFileBytes(dir / "A.TXT", kSource);
    auto result = RunIn(KOLT_SYMBOLS_BINARY, {"a", "-o", c.Typed + ".h"}, dir);
    EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
    EXPECT_EQ(result.StandardError, "");
    EXPECT_TRUE(FileExists(dir / (c.Written + ".h"))) << Listing(dir);
  }
}

TEST(OutputFolderCaseProcessTest, AnOutputFileOfAnotherCaseIsReplacedAndNoInputEver) {
  TempDir dir;
  MakeFolders(dir);
  WriteFileBytes(dir / "A.TXT", kSource);
  WriteFileBytes(dir / "SUB/OUT.H", "old");
  auto replaced = RunIn(KOLT_SYMBOLS_BINARY, {"a", "-o", "sub/out.h"}, dir);
  EXPECT_EQ(replaced.ExitCode, 0) << replaced.StandardError;
  EXPECT_NE(testing::ReadFileBytes(dir / "SUB/OUT.H"), "old");
  EXPECT_FALSE(FileExists(dir / "SUB/out.h"));
  auto refused = RunIn(KOLT_SYMBOLS_BINARY, {"a", "-o", "a.txt"}, dir);
  EXPECT_NE(refused.ExitCode, 0);
  EXPECT_EQ(testing::ReadFileBytes(dir / "A.TXT"), kSource);
}

}  // namespace
}  // namespace kolt
