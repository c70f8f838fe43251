// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The conventions every tool but kolt keeps, through the real binaries:
// --help and --version, one diagnostic line a problem on standard error,
// exit codes as the manual pages give them, and standard output and output
// files checked to the last byte.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::RunKolt;
using testing::RunProcess;
using testing::TempDir;
using testing::WriteFileBytes;

struct Tool {
  std::string name;
  std::string binary;
  int failureExit;  // memory, or results that could not be written
};

const Tool kTools[] = {
    {"kolt-dump", KOLT_DUMP_BINARY, 2},
    {"kolt-symbols", KOLT_SYMBOLS_BINARY, 1},
    {"kolt-view", KOLT_VIEW_BINARY, 2},
    {"kolt-lsp", KOLT_LSP_BINARY, 1},
};

ProcessResult RunTool(const std::string& program, std::vector<std::string> arguments,
                      const std::string& directory = "") {
  ProcessOptions options;
  options.program = program;
  options.arguments = std::move(arguments);
  options.workingDirectory = directory;
  return RunProcess(options);
}

// A shell command line, for redirections and limits the runner has none of.
ProcessResult RunShell(const std::string& command, const std::string& directory) {
  return RunTool("/bin/sh", {"-c", command}, directory);
}

TEST(ToolConventionsTest, HelpAndVersionOnStandardOutputWithExitCodeZero) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    ProcessResult help = RunTool(tool.binary, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.standardOutput.starts_with("Usage: " + tool.name + " "))
        << help.standardOutput;
    EXPECT_TRUE(help.standardOutput.ends_with(".\n"));
    EXPECT_EQ(help.standardError, "");
    // Whatever else stands on the command line.
    EXPECT_EQ(RunTool(tool.binary, {"no-such-file", "--help"}).standardOutput, help.standardOutput);

    ProcessResult version = RunTool(tool.binary, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput, tool.name + " " KOLT_PACKAGE_VERSION "\n");
    EXPECT_EQ(version.standardError, "");
  }
}

TEST(ToolConventionsTest, ProblemsAreOneLineOnStandardErrorWithTheDocumentedExitCode) {
  TempDir dir;
  WriteFileBytes(dir / "clash.txt", ".topic A\r\n.topic A\r\n");
  WriteFileBytes(dir / "notes.hlp", "plain text\n");
  struct Case {
    std::string binary;
    std::vector<std::string> arguments;
    int exitCode;
    std::string standardError;
  };
  const Case cases[] = {
      {KOLT_SYMBOLS_BINARY, {"nothere"}, 1, "kolt-symbols: nothere: No such file or directory\n"},
      {KOLT_SYMBOLS_BINARY, {"clash"}, 1, "kolt-symbols: clash.txt: line 2: Redefinition of A\n"},
      {KOLT_SYMBOLS_BINARY,
       {"--bogus"},
       2,
       "kolt-symbols: unknown option --bogus (kolt-symbols --help tells more)\n"},
      {KOLT_DUMP_BINARY, {"nothere"}, 2, "kolt-dump: nothere: Could not open the help file.\n"},
      {KOLT_DUMP_BINARY, {"notes"}, 2, "kolt-dump: notes.hlp: Not a help file.\n"},
      {KOLT_DUMP_BINARY,
       {"--bogus", "notes"},
       2,
       "kolt-dump: unknown option --bogus (kolt-dump --help tells more)\n"},
      {KOLT_VIEW_BINARY, {"notes"}, 2, "kolt-view: notes.hlp: Not a help file.\n"},
      {KOLT_VIEW_BINARY, {"nothere"}, 2, "kolt-view: nothere: Could not open the help file.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standardError);
    ProcessResult result = RunTool(c.binary, c.arguments, dir.path());
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.standardError, c.standardError);
    EXPECT_EQ(result.standardOutput, "");
  }
}

// A source of many topics gives a header and a dump of several hundred KiB.
std::string ManyTopics() {
  std::string source;
  for (int i = 0; i < 5000; ++i) {
    source += ".topic Topic" + std::to_string(i) + "\r\nThe text of topic " + std::to_string(i) +
              ", see {the next:Topic" + std::to_string(i + 1) + "}.\r\n";
  }
  return source;
}

TEST(ToolConventionsTest, AStandardOutputThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  WriteFileBytes(dir / "many.txt", ManyTopics());
  ASSERT_EQ(RunKolt(dir.path(), {"many.txt"}).exitCode, 0);
  ASSERT_TRUE(testing::FileExists(dir / "many.hlp"));
  struct Case {
    std::string command;
    int exitCode;
    std::string standardError;
  };
  // A file-size limit stands in for a full disk: writes past it fail with
  // EFBIG once the signal it raises is ignored.
  const std::string limited = "trap '' XFSZ; ulimit -f 64; exec ";
  const Case cases[] = {
      {"exec " KOLT_DUMP_BINARY " many.hlp > /dev/full", 2,
       "kolt-dump: standard output: No space left on device\n"},
      {"exec " KOLT_DUMP_BINARY " --json many.hlp > /dev/full", 2,
       "kolt-dump: standard output: No space left on device\n"},
      {"exec " KOLT_DUMP_BINARY " --help > /dev/full", 2,
       "kolt-dump: standard output: No space left on device\n"},
      {"exec " KOLT_SYMBOLS_BINARY " many.txt > /dev/full", 1,
       "kolt-symbols: standard output: No space left on device\n"},
      {"exec " KOLT_VIEW_BINARY " --version > /dev/full", 2,
       "kolt-view: standard output: No space left on device\n"},
      {limited + KOLT_DUMP_BINARY " --json many.hlp > d.json", 2,
       "kolt-dump: standard output: File too large\n"},
      {limited + KOLT_SYMBOLS_BINARY " many.txt > h.h", 1,
       "kolt-symbols: standard output: File too large\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ProcessResult result = RunShell(c.command, dir.path());
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.standardError, c.standardError);
  }
}

TEST(ToolConventionsTest, AnOutputFileIsNeverTheSourceAndAFailedOneKeepsThePrevious) {
  TempDir dir;
  const std::string source = ".topic A\r\nHi.\r\n";
  WriteFileBytes(dir / "s.txt", source);
  ASSERT_EQ(::symlink("s.txt", (dir / "link.h").c_str()), 0);
  for (const std::string& output :
       std::vector<std::string>{"s.txt", "./s.txt", "link.h", dir / "s.txt"}) {
    SCOPED_TRACE(output);
    ProcessResult result = RunTool(KOLT_SYMBOLS_BINARY, {"s.txt", "-o", output}, dir.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              "kolt-symbols: " + output + ": the output would overwrite the input s.txt\n");
    EXPECT_EQ(ReadFileBytes(dir / "s.txt"), source);
  }

  WriteFileBytes(dir / "many.txt", ManyTopics());
  WriteFileBytes(dir / "h.h", "// the previous header\n");
  ProcessResult limited = RunShell(
      "trap '' XFSZ; ulimit -f 64; exec " KOLT_SYMBOLS_BINARY " many.txt -o h.h", dir.path());
  EXPECT_EQ(limited.exitCode, 1);
  EXPECT_EQ(limited.standardError, "kolt-symbols: h.h: File too large\n");
  EXPECT_EQ(ReadFileBytes(dir / "h.h"), "// the previous header\n");

  // A link to another file: the target gets the header, the link stays.
  WriteFileBytes(dir / "target.h", "old\n");
  ASSERT_EQ(::symlink("target.h", (dir / "other.h").c_str()), 0);
  EXPECT_EQ(RunTool(KOLT_SYMBOLS_BINARY, {"s.txt", "-o", "other.h"}, dir.path()).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "target.h"),
            RunTool(KOLT_SYMBOLS_BINARY, {"s.txt"}, dir.path()).standardOutput);
  struct stat link {};
  EXPECT_EQ(::lstat((dir / "other.h").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  // Nothing but the files named above is left in the directory.
  EXPECT_FALSE(RunShell("ls -A | grep -q tmp", dir.path()).exitCode == 0);
}

}  // namespace
}  // namespace kolt
