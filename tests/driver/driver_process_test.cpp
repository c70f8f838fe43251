// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The built kolt, run as a user runs it: standard output and the exit code
// are compared byte for byte, and the working directory is checked for files
// left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::MatchesGolden;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::RunKolt;
using testing::TempDir;

// Lists the entries directly inside a directory, subdirectories included but not entered, by bare
// name. The order is whatever the file system gives, so callers may count the names or test for
// emptiness but not compare the list as it stands.
std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// One command line, without the program's own name, and what it must give. Golden is a path below
// the golden directory.
struct DriverCase {
  std::vector<std::string> Arguments;
  std::string Golden;
  int ExitCode;
};

// The command line as typed, to tell the cases apart in a failure's trace.
std::string Describe(const std::vector<std::string>& arguments) {
  std::string text = "kolt";
  for (const std::string& argument : arguments) text += " " + argument;
  return text;
}

TEST(DriverProcessTest, SyntaxAndMissingSourceTouchNoFile) {
  // "/?" asks for the syntax message when it is the first argument, whatever follows it. After a
  // source name it has no such effect: "x /?" looks for the source x and fails with exit code 1.
  // Showing the syntax counts as success, with or without "/?".
  const DriverCase cases[] = {
      {{}, "driver/syntax.out", 0},
      {{"/?"}, "driver/syntax.out", 0},
      {{"/?", "x"}, "driver/syntax.out", 0},
      {{"x", "/?"}, "driver/not_found_x.out", 1},
      {{"nothere"}, "driver/not_found_nothere.out", 1},
      {{"nothere", "out", "/?"}, "driver/not_found_nothere.out", 1},
  };
  for (const DriverCase& c : cases) {
    // A new directory for each case, so that a file found in it afterwards can only come from this
    // run.
    TempDir dir;
    ProcessResult result = RunKolt(dir.path(), c.Arguments);
    SCOPED_TRACE(Describe(c.Arguments));
    EXPECT_TRUE(MatchesGolden(result.StandardOutput, c.Golden));
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.StandardError, "");
    EXPECT_TRUE(FilesIn(dir.path()).empty());
  }
}

TEST(DriverProcessTest, TheMissingSourceIsShownByItsDerivedName) {
  // The name is upper-cased and gets .TXT if it has no extension. Adding one cuts the base to
  // eight letters, so verylongname becomes VERYLONG.TXT, while verylongname.text keeps its full
  // length. A final dot counts as an extension, so "name." gains nothing, and a dot in a
  // directory's name does not count: dir.x\file still gets .TXT.
  const std::pair<std::string, std::string> cases[] = {
      {"readme", "README.TXT"},
      {"docs\\guide.src", "DOCS\\GUIDE.SRC"},
      {"d:\\help\\verylongname", "D:\\HELP\\VERYLONG.TXT"},
      {"verylongname.text", "VERYLONGNAME.TEXT"},
      {"a.b.c", "A.B.C"},
      {"dir.x\\file", "DIR.X\\FILE.TXT"},
      {"name.", "NAME."},
      {"docs/Guide.src", "DOCS/GUIDE.SRC"},
      {std::string(100, 'a'), "AAAAAAAA.TXT"},
  };
  std::string banner = testing::ReadFileBytes(testing::GoldenPath("driver/banner.out"));
  for (const auto& [argument, shown] : cases) {
    TempDir dir;
    ProcessResult result = RunKolt(dir.path(), {argument});
    // Two blanks follow "Error:" because the place for a file name between them is empty. The
    // message ends without a CR LF.
    EXPECT_EQ(result.StandardOutput, banner + "Error:  File not found: \"" + shown + "\"");
    EXPECT_EQ(result.ExitCode, 1) << argument;
  }
}

// An empty source is valid: the run prints the banner, no message, and succeeds.
TEST(DriverProcessTest, APresentSourceIsHandedToTheRun) {
  TempDir dir;
  testing::WriteFileBytes(dir / "readme.txt", "");
  ProcessResult result = RunKolt(dir.path(), {"readme"});
  EXPECT_TRUE(MatchesGolden(result.StandardOutput, "driver/banner.out"));
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardError, "");
}

// Whether a message names the location, in the long form or the short one.
bool ShowsLocation(const std::string& output, const std::string& location) {
  // The character after the name matters: "(" opens the long form and a blank the short one.
  // Without it, a longer name that merely begins with the location would match too.
  std::string start = "Warning: " + location;
  return output.find(start + "(") != std::string::npos ||
         output.find(start + " ") != std::string::npos;
}

// A name found as typed, or else by its upper-case name; the help file is
// named after the source as found. The undefined reference makes the run
// show the help file's name in a warning.
struct FoundCase {
  // OnDisk, Source and Written are paths below the case's directory. Source is one of the OnDisk
  // files, the one kolt must read, and Written is the help file it must produce.
  std::vector<std::string> Arguments;
  std::vector<std::string> OnDisk;
  std::string Source;
  std::string Written;
  std::string ShownHelpName;
};

TEST(DriverProcessTest, FilesAreFoundAsTypedOrByTheirUpperCaseName) {
  // The letter case on disk carries over to the help file: readme finds README.TXT and so writes
  // README.HLP. An existing help file is reused under its own letter case, so OUT writes to
  // out.hlp. The shown name is upper case in every row.
  const FoundCase cases[] = {
      {{"readme"}, {"readme.txt"}, "readme.txt", "readme.hlp", "README.HLP"},
      {{"readme"}, {"README.TXT"}, "README.TXT", "README.HLP", "README.HLP"},
      {{"docs/Guide.src"},
       {"docs/Guide.src"},
       "docs/Guide.src",
       "docs/Guide.hlp",
       "DOCS/GUIDE.HLP"},
      {{"guide", "out"}, {"guide.txt"}, "guide.txt", "out.hlp", "OUT.HLP"},
      {{"guide", "OUT"}, {"guide.txt", "out.hlp"}, "guide.txt", "out.hlp", "OUT.HLP"},
  };
  for (const FoundCase& c : cases) {
    TempDir dir;
    // Made for every case, needed or not, so that the count of files below can subtract it without
    // asking.
    std::filesystem::create_directory(dir / "docs");
    for (const std::string& file : c.OnDisk) testing::WriteFileBytes(dir / file, "");
    // Must come after the loop, which creates this file empty. The reference to B has no topic,
    // which gives a warning but leaves the exit code 0.
    testing::WriteFileBytes(dir / c.Source, ".topic A\r\nSee {B}.\r\n");
    ProcessResult result = RunKolt(dir.path(), c.Arguments);
    SCOPED_TRACE(Describe(c.Arguments) + " with " + c.Source);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ShowsLocation(result.StandardOutput, c.ShownHelpName)) << result.StandardOutput;
    // Also proves that an existing help file was rewritten, since the loop above left it empty.
    EXPECT_GT(testing::ReadFileBytes(dir / c.Written).size(), 0u);
    bool replaced = std::ranges::find(c.OnDisk, c.Written) != c.OnDisk.end();
    std::size_t expectedFiles = c.OnDisk.size() + (replaced ? 0 : 1);
    // The top level includes the docs directory itself, hence the - 1. For docs/Guide.src this
    // gives 1 - 1 + 2 = 2, the source and its help file. For guide and OUT it gives 3 - 1 + 0 = 2,
    // as out.hlp was replaced and not added.
    std::size_t files = FilesIn(dir.path()).size() - 1 + FilesIn(dir / "docs").size();
    EXPECT_EQ(files, expectedFiles) << "only the help file is added";
  }
}

// Without arguments kolt prints the syntax message, so there is output to lose. Writing to a pipe
// that has no reader raises SIGPIPE, which ends a process by default; the run must instead finish
// with its usual exit code.
TEST(DriverProcessTest, AClosedStandardOutputDoesNotEndTheProgram) {
  TempDir dir;
  ProcessOptions options;
  options.WorkingDirectory = dir.path();
  options.BrokenStandardOutput = true;
  ProcessResult result = testing::RunProcess(options);
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.ExitCode, 0);
}

}  // namespace
}  // namespace kolt
