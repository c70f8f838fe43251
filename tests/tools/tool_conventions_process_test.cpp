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
  // Also compared with what the tool prints: it must open the usage line and the version line
  // exactly as written here.
  std::string Name;
  std::string Binary;
  int FailureExit;  // memory, or results that could not be written
};

const Tool kTools[] = {
    {"kolt-dump", KOLT_DUMP_BINARY, 2},   {"kolt-symbols", KOLT_SYMBOLS_BINARY, 2},
    {"kolt-view", KOLT_VIEW_BINARY, 2},   {"kolt-lsp", KOLT_LSP_BINARY, 1},
    {"kolt-check", KOLT_CHECK_BINARY, 2}, {"kolt-export", KOLT_EXPORT_BINARY, 2},
    {"kolt-po", KOLT_PO_BINARY, 2},       {"kolt-format", KOLT_FORMAT_BINARY, 2},
};

// Without a directory the runner gets an empty one, which suits runs that need no files from the
// test. RunShell comes through here too, with the shell as the program.
ProcessResult RunTool(const std::string& program, std::vector<std::string> arguments,
                      const std::string& directory = "") {
  ProcessOptions options;
  options.Program = program;
  options.Arguments = std::move(arguments);
  options.WorkingDirectory = directory;
  return RunProcess(options);
}

// A shell command line, for redirections and limits the runner has none of.
ProcessResult RunShell(const std::string& command, const std::string& directory) {
  // The exit code seen is the shell's, so a command that is to report the tool's own code ends in
  // exec, which puts the tool in the shell's place.
  return RunTool("/bin/sh", {"-c", command}, directory);
}

TEST(ToolConventionsTest, HelpAndVersionOnStandardOutputWithExitCodeZero) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.Name);
    ProcessResult help = RunTool(tool.Binary, {"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.StandardOutput.starts_with("Usage: " + tool.Name + " "))
        << help.StandardOutput;
    // The text has to end with a full stop and a line end, so a help text that breaks off early is
    // noticed.
    EXPECT_TRUE(help.StandardOutput.ends_with(".\n"));
    EXPECT_EQ(help.StandardError, "");
    // Whatever else stands on the command line.
    EXPECT_EQ(RunTool(tool.Binary, {"no-such-file", "--help"}).StandardOutput, help.StandardOutput);

    ProcessResult version = RunTool(tool.Binary, {"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    // The compiler joins the blank, the version and the line end into one literal before the + is
    // applied, so KOLT_PACKAGE_VERSION has to be a string literal.
    EXPECT_EQ(version.StandardOutput, tool.Name + " " KOLT_PACKAGE_VERSION "\n");
    EXPECT_EQ(version.StandardError, "");
  }
}

// A run of a tool and what it must end with.
struct ToolRun {
  std::string Binary;
  std::vector<std::string> Arguments;
  int ExitCode;
  // The complete text, line end included; an empty string means the run must say nothing.
  std::string StandardError;
};

TEST(ToolConventionsTest, ProblemsAreOneLineOnStandardErrorWithTheDocumentedExitCode) {
  TempDir dir;
  WriteFileBytes(dir / "clash.txt", ".topic A\r\n.topic A\r\n");
  // Has the extension of a help file but not the contents, so the file is found and opened and
  // refused for what it holds.
  WriteFileBytes(dir / "notes.hlp", "plain text\n");
  // Names without an extension show how a file is looked up: "clash" and "notes" are found as
  // clash.txt and notes.hlp, and the message gives the name found, while "nothere" is reported as
  // typed. Exit code 1 is for the source that is wrong in itself, 2 for runs that could not do
  // their work.
  const ToolRun cases[] = {
      {KOLT_SYMBOLS_BINARY, {"nothere"}, 2, "kolt-symbols: nothere: No such file or directory\n"},
      {KOLT_SYMBOLS_BINARY, {"clash"}, 1, "kolt-symbols: clash.txt: line 2: Redefinition of A\n"},
      {KOLT_SYMBOLS_BINARY,
       {"--bogus"},
       2,
       "kolt-symbols: unknown option --bogus (kolt-symbols --help tells more)\n"},
      {KOLT_DUMP_BINARY, {"nothere"}, 2, "kolt-dump: nothere: No such file or directory\n"},
      {KOLT_EXPORT_BINARY,
       {"--to", "text", "nothere"},
       2,
       "kolt-export: nothere: No such file or directory\n"},
      {KOLT_CHECK_BINARY,
       {"--quiet", "nothere"},
       2,
       "kolt-check: nothere: No such file or directory\n"},
      {KOLT_DUMP_BINARY, {"notes"}, 2, "kolt-dump: notes.hlp: Not a help file.\n"},
      {KOLT_DUMP_BINARY,
       {"--bogus", "notes"},
       2,
       "kolt-dump: unknown option --bogus (kolt-dump --help tells more)\n"},
      {KOLT_VIEW_BINARY, {"notes"}, 2, "kolt-view: notes.hlp: Not a help file.\n"},
      {KOLT_VIEW_BINARY, {"nothere"}, 2, "kolt-view: nothere: No such file or directory\n"},
  };
  for (const ToolRun& c : cases) {
    SCOPED_TRACE(c.StandardError);
    ProcessResult result = RunTool(c.Binary, c.Arguments, dir.path());
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.StandardError, c.StandardError);
    EXPECT_EQ(result.StandardOutput, "");
  }
}

// Every tool that takes options, with one that takes a value (given as
// "--name value" and as "--name=value") and one that takes none.
struct ToolOptions {
  std::string Name;
  std::string Binary;
  // The first two entries are split off by position when the joined form is built, so name and
  // value must stay in front. Empty for a tool without such an option, which skips those checks.
  std::vector<std::string> ValueOption;  // name, value, then what else the run needs
  std::string Flag;                      // an option without a value
};

// Each value option must come with arguments that make the run succeed and print something, hence
// "-o -" or "--output -" where a tool would otherwise write a file. The files named are those the
// test below creates.
const ToolOptions kToolOptions[] = {
    {"kolt-dump", KOLT_DUMP_BINARY, {}, "--json"},
    {"kolt-symbols", KOLT_SYMBOLS_BINARY, {"--format", "c", "a.txt"}, ""},
    {"kolt-export", KOLT_EXPORT_BINARY, {"--to", "text", "-o", "-", "a.hlp"}, "--force"},
    {"kolt-check", KOLT_CHECK_BINARY, {"--format", "json", "a.txt"}, "--werror"},
    {"kolt-view", KOLT_VIEW_BINARY, {}, ""},
    {"kolt-lsp", KOLT_LSP_BINARY, {}, "--stdio"},
    {"kolt-import", KOLT_IMPORT_BINARY, {"--width", "40", "-o", "-", "a.md"}, "--no-preamble"},
    {"kolt-po", KOLT_PO_BINARY, {"--output", "-", "extract", "a.txt"}, ""},
    {"kolt-format", KOLT_FORMAT_BINARY, {"--width", "40", "a.txt"}, "--check"},
};

TEST(ToolConventionsTest, EveryToolTakesItsCommandLineTheSameWay) {
  TempDir dir;
  WriteFileBytes(dir / "a.txt", ".topic A\r\nHi.\r\n");
  WriteFileBytes(dir / "a.md", "# A\n\nHi.\n");
  // Makes a.hlp, which the kolt-export run reads; without it the later failures would say nothing
  // about command lines.
  ASSERT_EQ(RunKolt(dir.path(), {"a.txt"}).ExitCode, 0);
  for (const ToolOptions& tool : kToolOptions) {
    SCOPED_TRACE(tool.Name);
    const std::string more = " (" + tool.Name + " --help tells more)\n";
    // The form with "=1" checks that the message names the option without its value: "--bogus=1"
    // is reported as --bogus.
    for (std::string unknown : {"--bogus", "--bogus=1", "-Z"}) {
      ProcessResult refused = RunTool(tool.Binary, {unknown, "a.hlp"}, dir.path());
      EXPECT_EQ(refused.ExitCode, 2);
      std::string shown = unknown == "--bogus=1" ? "--bogus" : unknown;
      EXPECT_EQ(refused.StandardError, tool.Name + ": unknown option " + shown + more);
    }
    if (!tool.Flag.empty()) {
      // For kolt-dump this passes --json=1 and expects "kolt-dump: --json takes no value",
      // followed by the hint at --help.
      ProcessResult refused = RunTool(tool.Binary, {tool.Flag + "=1", "a.hlp"}, dir.path());
      EXPECT_EQ(refused.ExitCode, 2);
      EXPECT_EQ(refused.StandardError, tool.Name + ": " + tool.Flag + " takes no value" + more);
    }
    if (!tool.ValueOption.empty()) {
      std::vector<std::string> apart = tool.ValueOption;
      std::vector<std::string> joined = tool.ValueOption;
      // Turns {"--width", "40", "a.txt"} into {"--width=40", "a.txt"}: both leading entries go,
      // then the joined one takes their place. The parts are read from the other copy, which is
      // still whole.
      joined.erase(joined.begin(), joined.begin() + 2);
      joined.insert(joined.begin(), apart[0] + "=" + apart[1]);
      ProcessResult separate = RunTool(tool.Binary, apart, dir.path());
      ProcessResult together = RunTool(tool.Binary, joined, dir.path());
      EXPECT_EQ(separate.ExitCode, 0) << separate.StandardError;
      EXPECT_EQ(together.ExitCode, 0) << together.StandardError;
      EXPECT_EQ(together.StandardOutput, separate.StandardOutput);
      // Two empty outputs would be equal as well and prove nothing.
      EXPECT_FALSE(separate.StandardOutput.empty());

      // The option stands last, so there is no argument left that could be taken for its value.
      ProcessResult missing = RunTool(tool.Binary, {"a.txt", apart[0]}, dir.path());
      EXPECT_EQ(missing.ExitCode, 2);
      EXPECT_EQ(missing.StandardError, tool.Name + ": " + apart[0] + " needs a value" + more);
    }
  }
}

// After "--" every argument is a file, whatever it starts with; --help there
// is a file name too.
TEST(ToolConventionsTest, TwoDashesEndTheOptions) {
  TempDir dir;
  WriteFileBytes(dir / "a.txt", ".topic A\r\nHi.\r\n");
  ASSERT_EQ(RunKolt(dir.path(), {"a.txt"}).ExitCode, 0);
  // kolt itself is given just a.txt; its help file and source are then copied to names that start
  // with a dash, so this test does not depend on how kolt reads such names.
  WriteFileBytes(dir / "-rf.hlp", ReadFileBytes(dir / "a.hlp"));
  WriteFileBytes(dir / "-rf.txt", ReadFileBytes(dir / "a.txt"));
  WriteFileBytes(dir / "-rf.md", "# A\n\nHi.\n");
  // The "-rf" case shows that the extension is still added after the two dashes. In the last case
  // the missing file proves that --help was taken as a name, since as an option it would have
  // printed the help and ended with 0.
  const ToolRun cases[] = {
      {KOLT_DUMP_BINARY, {"--check", "--", "-rf.hlp"}, 0, ""},
      {KOLT_DUMP_BINARY, {"--", "-rf"}, 0, ""},
      {KOLT_SYMBOLS_BINARY, {"--", "-rf.txt"}, 0, ""},
      {KOLT_EXPORT_BINARY, {"--to", "text", "-o", "-", "--", "-rf.hlp"}, 0, ""},
      {KOLT_CHECK_BINARY, {"--quiet", "--", "-rf.txt"}, 0, ""},
      {KOLT_IMPORT_BINARY, {"-o", "-", "--", "-rf.md"}, 0, ""},
      {KOLT_PO_BINARY, {"extract", "-o", "rf.pot", "--", "-rf.txt"}, 0, ""},
      // Found and read; only then is the terminal missed.
      {KOLT_VIEW_BINARY, {"--", "-rf.hlp"}, 2, "kolt-view: standard input is not a terminal\n"},
      {KOLT_DUMP_BINARY, {"--", "--help"}, 2, "kolt-dump: --help: No such file or directory\n"},
  };
  for (const ToolRun& c : cases) {
    // Most of these runs expect an empty standard error, so the binary and the file name tell the
    // cases apart instead.
    SCOPED_TRACE(c.Binary + " " + c.Arguments.back());
    ProcessResult result = RunTool(c.Binary, c.Arguments, dir.path());
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.StandardError, c.StandardError);
  }
}

// A source of many topics gives a header and a dump of several hundred KiB.
std::string ManyTopics() {
  std::string source;
  // Each topic refers to the one after it, so the last, Topic4999, names a Topic5000 that is not
  // defined. kolt must still end with 0 on this source, as the tests that compile it demand.
  for (int i = 0; i < 5000; ++i) {
    source += ".topic Topic" + std::to_string(i) + "\r\nThe text of topic " + std::to_string(i) +
              ", see {the next:Topic" + std::to_string(i + 1) + "}.\r\n";
  }
  return source;
}

TEST(ToolConventionsTest, AStandardOutputThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  WriteFileBytes(dir / "many.txt", ManyTopics());
  // The dump and export cases read the many.hlp made here, the symbols and check cases many.txt
  // itself.
  ASSERT_EQ(RunKolt(dir.path(), {"many.txt"}).ExitCode, 0);
  ASSERT_TRUE(testing::FileExists(dir / "many.hlp"));
  struct Case {
    std::string Command;
    int ExitCode;
    std::string StandardError;
  };
  // A file-size limit stands in for a full disk: writes past it fail with
  // EFBIG once the signal it raises is ignored.
  const std::string limited = "trap '' XFSZ; ulimit -f 64; exec ";
  // Writing to /dev/full fails with ENOSPC. The help and version texts are short, so a program
  // that buffers its output may meet the error no earlier than its last flush. In the limited
  // cases the ignored signal stays ignored across exec, so the tool gets an error to report
  // instead of being killed; 64 blocks of 512 bytes, as POSIX counts them, are 32 KiB, far less
  // than these outputs.
  const Case cases[] = {
      {"exec " KOLT_DUMP_BINARY " many.hlp > /dev/full", 2,
       "kolt-dump: standard output: No space left on device\n"},
      {"exec " KOLT_DUMP_BINARY " --json many.hlp > /dev/full", 2,
       "kolt-dump: standard output: No space left on device\n"},
      {"exec " KOLT_DUMP_BINARY " --help > /dev/full", 2,
       "kolt-dump: standard output: No space left on device\n"},
      {"exec " KOLT_SYMBOLS_BINARY " many.txt > /dev/full", 2,
       "kolt-symbols: standard output: No space left on device\n"},
      {"exec " KOLT_VIEW_BINARY " --version > /dev/full", 2,
       "kolt-view: standard output: No space left on device\n"},
      // kolt-check's 1 means problems found: a check that could not report is 2.
      {"exec " KOLT_CHECK_BINARY " many.txt > /dev/full", 2,
       "kolt-check: standard output: No space left on device\n"},
      {"exec " KOLT_CHECK_BINARY " --help > /dev/full", 2,
       "kolt-check: standard output: No space left on device\n"},
      {"exec " KOLT_EXPORT_BINARY " --to text -o - many.hlp > /dev/full", 2,
       "kolt-export: standard output: No space left on device\n"},
      {limited + KOLT_DUMP_BINARY " --json many.hlp > d.json", 2,
       "kolt-dump: standard output: File too large\n"},
      {limited + KOLT_SYMBOLS_BINARY " many.txt > h.h", 2,
       "kolt-symbols: standard output: File too large\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Command);
    ProcessResult result = RunShell(c.Command, dir.path());
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.StandardError, c.StandardError);
  }
}

TEST(ToolConventionsTest, AnOutputFileIsNeverTheSourceAndAFailedOneKeepsThePrevious) {
  TempDir dir;
  const std::string source = ".topic A\r\nHi.\r\n";
  WriteFileBytes(dir / "s.txt", source);
  ASSERT_EQ(::symlink("s.txt", (dir / "link.h").c_str()), 0);
  // One file under four names: plain, with "./", through a symbolic link, and by its full path.
  // Comparing the names as text would miss the last three. The message repeats the output as typed
  // but the input as s.txt.
  for (const std::string& output :
       std::vector<std::string>{"s.txt", "./s.txt", "link.h", dir / "s.txt"}) {
    SCOPED_TRACE(output);
    ProcessResult result = RunTool(KOLT_SYMBOLS_BINARY, {"s.txt", "-o", output}, dir.path());
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.StandardError,
              "kolt-symbols: " + output + ": the output would overwrite the input s.txt\n");
    // Checked after each run, so a damaged source is blamed on the spelling that caused it.
    EXPECT_EQ(ReadFileBytes(dir / "s.txt"), source);
  }

  WriteFileBytes(dir / "many.txt", ManyTopics());
  WriteFileBytes(dir / "h.h", "// the previous header\n");
  // The header for 5000 topics is larger than the limit, so writing fails partway. The previous
  // h.h must then be there unchanged, which rules out truncating or filling it in place.
  ProcessResult limited = RunShell(
      "trap '' XFSZ; ulimit -f 64; exec " KOLT_SYMBOLS_BINARY " many.txt -o h.h", dir.path());
  EXPECT_EQ(limited.ExitCode, 2);
  EXPECT_EQ(limited.StandardError, "kolt-symbols: h.h: File too large\n");
  EXPECT_EQ(ReadFileBytes(dir / "h.h"), "// the previous header\n");

  // A link to another file: the target gets the header, the link stays.
  WriteFileBytes(dir / "target.h", "old\n");
  // The link is relative and so resolves inside the temporary directory, next to its target.
  ASSERT_EQ(::symlink("target.h", (dir / "other.h").c_str()), 0);
  EXPECT_EQ(RunTool(KOLT_SYMBOLS_BINARY, {"s.txt", "-o", "other.h"}, dir.path()).ExitCode, 0);
  // Reading the target directly, not through the link, shows that the new header arrived in the
  // file the link points to.
  EXPECT_EQ(ReadFileBytes(dir / "target.h"),
            RunTool(KOLT_SYMBOLS_BINARY, {"s.txt"}, dir.path()).StandardOutput);
  // lstat looks at the link itself; stat would follow it and describe target.h. Had the finished
  // header been renamed onto other.h, a regular file would stand here and S_ISLNK would fail.
  struct stat link {};
  EXPECT_EQ(::lstat((dir / "other.h").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  // Nothing but the files named above is left in the directory.
  EXPECT_FALSE(RunShell("ls -A | grep -q tmp", dir.path()).ExitCode == 0);
}

}  // namespace
}  // namespace kolt
