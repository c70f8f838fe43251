// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The whole compiler, run as a user runs it: the help file's bytes, standard
// output and the exit code are the contract and are compared byte for byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/banner.h"
#include "support/golden.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::HexDump;
using testing::MatchesGolden;
using testing::ReadFileBytes;
using testing::RunKolt;
using testing::TempDir;
using testing::WriteFileBytes;

std::string Banner() {
  return std::string(kBanner);
}

// The worked example: two topics, a forward reference patched, a reference
// to a topic that never comes. Built by hand from the layout, not by kolt.
const std::string kWorkedSource =
    ".topic Intro\r\n"
    "Welcome. See {the details:Details}.\r\n"
    "\r\n"
    ".topic Details\r\n"
    "Back to {Intro}. Also {Missing}.\r\n";

std::string WorkedHelpFile() {
  std::string file("FBHF\x9E\0\0\0\x64\0\0\0", 12);
  file += std::string("\x10\x27\x01\x00\x1A\x00\x01", 7);
  file +=
      "Welcome. See the\xFF"
      "details. ";
  file += std::string("\x01\x00\x04\x00\x0E\x00\x0B", 7);
  file += std::string("\x10\x27\x01\x00\x1D\x00\x01", 7);
  file += "Back to Intro. Also Missing. ";
  file += std::string("\x02\x00\x03\x00\x09\x00\x05\xFF\xFF\x15\x00\x07", 12);
  file += std::string("\x11\x27\x02\x00\x0A\x00\x03\x00\x04\x00", 10) + std::string(16, '\xFF');
  file += std::string("\x0C\0\0\0\x34\0\0\0", 8) + std::string(32, '\xFF');
  return file;
}

const std::string kEmptyHelpFile("FBHF\x10\0\0\0\x12\0\0\0\x10\x27\0\0\0\0\x11\x27\0\0\0\0", 24);

TEST(CompileProcessTest, WorkedExampleByteForByte) {
  TempDir dir;
  WriteFileBytes(dir / "src.txt", kWorkedSource);
  auto result = RunKolt(dir.path(), {"src.txt", "out.hlp"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardOutput,
            Banner() + "Warning: OUT.HLP(3): Topic referenced but not defined: \"Missing\"\r\n");
  std::string written = ReadFileBytes(dir / "out.hlp");
  ASSERT_EQ(written.size(), 166u);
  EXPECT_EQ(HexDump(written), HexDump(WorkedHelpFile()));
  EXPECT_EQ(ReadFileBytes(dir / "src.txt"), kWorkedSource);
}

TEST(CompileProcessTest, SourcesWithoutTopicsGiveTheEmptyHelpFile) {
  for (const std::string& source : {std::string(), std::string("\r\n;comment\r\n\r\n; more\r\n")}) {
    TempDir dir;
    WriteFileBytes(dir / "empty.txt", source);
    auto result = RunKolt(dir.path(), {"empty"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.StandardOutput, Banner());
    EXPECT_EQ(HexDump(ReadFileBytes(dir / "empty.hlp")), HexDump(kEmptyHelpFile));
  }
}

// Sources whose help file and messages are kept as golden files:
// tests/data/golden/compiler/<name>.txt compiled gives <name>.hlp and prints
// <name>.out (tests/model/golden_check.py holds all three to the model).
struct GoldenCase {
  std::string Name;
  int ExitCode;
};

const std::vector<GoldenCase>& GoldenCases() {
  static const std::vector<GoldenCase> cases = {
      // Hello is consumed as a non-header first line; World makes a topic
      // without names: stored, not indexed.
      {"first_line_not_header", 0},
      {"two_headers_in_a_row", 0},
      {"two_names_one_topic", 0},
      {"same_number_twice", 0},
      {"reference_to_itself", 0},
      {"forward_patched_three_times", 0},
      {"unwrapped_and_wrapped", 0},
      {"last_line_without_line_end", 0},
      {"warnings_in_table_order", 0},
      {"predefined_and_explicit", 0},
      // Errors: the help file keeps what was written out, without a header.
      {"name_twice", 1},
      {"redefinition_as_first_written", 1},
      {"dot_line_inside_text", 1},
      // Topics past the help file's 1024-byte buffer, then an unterminated mark.
      {"error_in_the_middle", 1},
  };
  return cases;
}

TEST(CompileProcessTest, GoldenSources) {
  for (const GoldenCase& c : GoldenCases()) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    std::string source = ReadFileBytes(KOLT_TEST_DATA "/golden/compiler/" + c.Name + ".txt");
    ASSERT_FALSE(source.empty());
    WriteFileBytes(dir / "src.txt", source);
    auto result = RunKolt(dir.path(), {"src.txt", "out.hlp"});
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.StandardError, "");
    EXPECT_TRUE(MatchesGolden(result.StandardOutput, "compiler/" + c.Name + ".out"));
    ASSERT_TRUE(FileExists(dir / "out.hlp"));
    std::string written = ReadFileBytes(dir / "out.hlp");
    EXPECT_TRUE(MatchesGolden(written, "compiler/" + c.Name + ".hlp"));
    bool finished = written.compare(0, 4, "FBHF") == 0;
    EXPECT_EQ(finished, c.ExitCode == 0);
    EXPECT_EQ(ReadFileBytes(dir / "src.txt"), source);
  }
}

TEST(CompileProcessTest, ErrorBeforeAnythingIsWrittenOutLeavesHeaderlessFile) {
  TempDir dir;
  WriteFileBytes(dir / "src.txt", ".topic A\r\nShort.\r\n.topic A, B\r\n");
  auto result = RunKolt(dir.path(), {"src.txt", "out.hlp"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.StandardOutput, Banner() + "Error: OUT.HLP(3): Redefinition of A\r\n");
  // Defining B wrote out the first topic; the header was never written.
  std::string written = ReadFileBytes(dir / "out.hlp");
  EXPECT_EQ(written.substr(0, 12), std::string(12, '\0'));
  EXPECT_EQ(written.size(), 12u + 16u);  // the topic record of "Short. "
}

TEST(CompileProcessTest, FilesThatCannotBeOpenedOrCreated) {
  TempDir dir;
  WriteFileBytes(dir / "src.txt", ".topic A\r\nx\r\n");
  ASSERT_EQ(mkdir((dir / "folder.txt").c_str(), 0755), 0);

  auto missingDir = RunKolt(dir.path(), {"src.txt", "nodir/out.hlp"});
  EXPECT_EQ(missingDir.ExitCode, 1);
  EXPECT_EQ(missingDir.StandardOutput, Banner() + "Error:  Could not create NODIR/OUT.HLP");

  auto directory = RunKolt(dir.path(), {"folder"});
  EXPECT_EQ(directory.ExitCode, 1);
  EXPECT_EQ(directory.StandardOutput, Banner() + "Error:  Could not find FOLDER.TXT");
  EXPECT_FALSE(FileExists(dir / "folder.hlp"));
}

TEST(CompileProcessTest, HelpFileThatWouldOverwriteItsSourceIsRefused) {
  TempDir dir;
  const std::string source = ".topic A\r\nx\r\n";
  WriteFileBytes(dir / "guide.hlp", source);
  WriteFileBytes(dir / "src.txt", source);
  ASSERT_EQ(link((dir / "src.txt").c_str(), (dir / "linked.hlp").c_str()), 0);
  ASSERT_EQ(symlink("src.txt", (dir / "sym.hlp").c_str()), 0);
  struct Case {
    std::vector<std::string> Arguments;
    std::string ShownName;
  };
  const Case cases[] = {
      {{"guide.hlp"}, "GUIDE.HLP"},
      {{"src.txt", "src.txt"}, "SRC.TXT"},
      {{"src.txt", "linked.hlp"}, "LINKED.HLP"},
      {{"src.txt", "sym.hlp"}, "SYM.HLP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ShownName);
    auto result = RunKolt(dir.path(), c.Arguments);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.StandardOutput,
              Banner() + "Error:  Help file would overwrite the source: " + c.ShownName);
  }
  EXPECT_EQ(ReadFileBytes(dir / "guide.hlp"), source);
  EXPECT_EQ(ReadFileBytes(dir / "src.txt"), source);
}

TEST(CompileProcessTest, SourceThatCannotBeOpenedLeavesAnExistingHelpFileAlone) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "src.txt").c_str(), 0755), 0);
  WriteFileBytes(dir / "src.hlp", "precious");
  auto result = RunKolt(dir.path(), {"src"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(ReadFileBytes(dir / "src.hlp"), "precious");
}

TEST(CompileProcessTest, InterruptWhileReadingEndsWith255AndNoMessage) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
  testing::ProcessOptions options;
  options.Arguments = {"pipe.txt", "out.hlp"};
  options.WorkingDirectory = dir.path();
  testing::RunningProcess kolt(options);
  ASSERT_TRUE(kolt.WaitForOutput(Banner()));
  // kolt blocks opening the pipe until a writer comes; then it blocks reading.
  int writer = open((dir / "pipe.txt").c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, ".topic A\r\n", 10), 10);
  kolt.SendSignal(SIGINT);
  auto result = kolt.Wait();
  close(writer);
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_EQ(result.StandardOutput, Banner());
}

}  // namespace
}  // namespace kolt
