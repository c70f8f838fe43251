// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-export --to source writes a topic at a time while kolt compiles what
// it writes: a help file that differs from kolt's far into a large file is
// still refused, and a source whose names had to change after it was begun
// is the same into a file (begun again) as on standard output (names settled
// first).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_testing.h"

namespace kolt {
namespace {

using testing::Listing;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Topics enough for a help file of many windows, each leading forward to
// the next (kolt patches those when it gets there) and back to the first.
std::string ManyTopics(int count) {
  std::string source;
  for (int i = 0; i < count; ++i) {
    source += ".topic T" + std::to_string(i) + "\r\n";
    source += (i + 1 == count ? std::string("LASTTOPIC") : "Topic " + std::to_string(i)) +
              " leads to {the next one:T" + std::to_string((i + 1) % count) +
              "} and back to {T0}, with words enough to wrap " + std::string(200, 'w') +
              " at the end.\r\n\r\n  an unwrapped line\r\n";
  }
  return source;
}

TEST(SourceStreamingProcessTest, AHelpFileThatDiffersFarIntoItIsRefusedWithItsSourceWrittenWhole) {
  TempDir dir;
  std::string bytes = ReadFileBytes(testing::CompileHelp(dir, "many", ManyTopics(600)));
  ASSERT_GT(bytes.size(), 3 * 64 * 1024u);
  // The last topic's first paragraph: size, wrap flag, then its text.
  std::size_t flag = bytes.find("LASTTOPIC") - 1;
  bytes[flag] = '\x02';
  WriteFileBytes(dir / "bad.hlp", bytes);
  WriteFileBytes(dir / "bad.txt", "what an earlier export wrote\n");
  const std::string report = "kolt-export: bad.hlp: kolt writes the byte at offset " +
                             std::to_string(flag) +
                             " (topic 600's paragraph 1's wrap flag) as 01, not 02; no source "
                             "gives this help file\n";
  ProcessResult written =
      testing::RunExport(dir.path(), {"bad.hlp", "--to", "source", "-o", "bad.txt", "--force"});
  EXPECT_EQ(written.ExitCode, 1);
  EXPECT_EQ(written.StandardError, report);
  ProcessResult printed = testing::RunExport(dir.path(), {"bad.hlp", "--to", "source", "-o", "-"});
  EXPECT_EQ(printed.ExitCode, 1);
  EXPECT_EQ(printed.StandardError, report);
  // As near as it can be: every topic, the same on standard output.
  const std::string source = ReadFileBytes(dir / "bad.txt");
  EXPECT_TRUE(printed.StandardOutput == source);
  EXPECT_NE(source.find("\r\nLASTTOPIC leads to {the next one:"), std::string::npos);
  EXPECT_EQ(Listing(dir.path()),
            (std::vector<std::string>{"bad.hlp", "bad.txt", "many.hlp", "many.txt"}));
}

// Marks that name their target after a colon fill a line with the short
// name the source gave it, which the help file does not tell: the first
// source written names it by the long name that another mark shows, finds
// the line too long, and the name is shortened.
TEST(SourceStreamingProcessTest, NamesThatChangeGiveTheSameSourceIntoAFileAsOnStandardOutput) {
  TempDir dir;
  const std::string longName(120, 'L');
  std::string line = " ";
  while (line.size() + 7 <= 253) line += "{x-y:S}";
  std::string source = ".topic S, " + longName + "\r\n{" + longName + "}\r\n\r\n" + line + "\r\n";
  source += ManyTopics(400);  // far more than one block of output before the change
  testing::CompileHelp(dir, "names", source);
  ProcessResult written =
      testing::RunExport(dir.path(), {"names.hlp", "--to", "source", "-o", "back.txt"});
  ASSERT_EQ(written.ExitCode, 0) << written.StandardError;
  ProcessResult printed =
      testing::RunExport(dir.path(), {"names.hlp", "--to", "source", "-o", "-"});
  ASSERT_EQ(printed.ExitCode, 0) << printed.StandardError;
  const std::string back = ReadFileBytes(dir / "back.txt");
  EXPECT_TRUE(printed.StandardOutput == back);
  EXPECT_EQ(back.find("{x-y:" + longName), std::string::npos) << "the long name was shortened";
  ProcessResult compiled = testing::RunKolt(dir.path(), {"back.txt", "back.hlp"});
  ASSERT_EQ(compiled.ExitCode, 0) << compiled.StandardOutput;
  EXPECT_TRUE(ReadFileBytes(dir / "back.hlp") == ReadFileBytes(dir / "names.hlp"));
}

}  // namespace
}  // namespace kolt
