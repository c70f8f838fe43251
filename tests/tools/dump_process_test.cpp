// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-dump run as a user runs it: its standard output and exit code are the
// contract and are compared byte for byte.
//
// The fixtures in tests/data/tools/ are help files that kolt made from the
// .txt files beside them. showcase.hlp has a topic without names, unresolved
// and zero-length cross-references, shown blanks, a TAB, UTF-8 and bytes that
// are not; good.hlp is a help file with nothing wrong, which the damage cases
// below change a few bytes of.

#include <gtest/gtest.h>
#include <sys/stat.h>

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
using testing::ReadFileBytes;
using testing::RunProcess;
using testing::TempDir;
using testing::WriteFileBytes;

std::string Fixture(const std::string& name) {
  return std::string(KOLT_TEST_DATA) + "/tools/" + name;
}

ProcessResult RunDump(std::vector<std::string> arguments) {
  ProcessOptions options;
  options.Program = KOLT_DUMP_BINARY;
  options.Arguments = std::move(arguments);
  return RunProcess(options);
}

TEST(DumpProcessTest, TextDumpMatchesGolden) {
  ProcessResult result = RunDump({Fixture("showcase.hlp")});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_TRUE(MatchesGolden(result.StandardOutput, "tools/showcase.dump"));
  EXPECT_EQ(result.StandardError, "");
}

TEST(DumpProcessTest, JsonDumpMatchesGolden) {
  ProcessResult result = RunDump({"--json", Fixture("showcase.hlp")});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_TRUE(MatchesGolden(result.StandardOutput, "tools/showcase.json"));
}

TEST(DumpProcessTest, CheckOfShowcaseReportsTheUnresolvedAndTheNamelessTopic) {
  ProcessResult result = RunDump({"--check", Fixture("showcase.hlp")});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.StandardOutput,
            "note: topic record 1 at 12: no index slot points at it\n"
            "error: topic record 2 at 69: cross-reference 2: unresolved: 0xFFFF\n"
            "error: topic record 2 at 69: cross-reference 3: unresolved: 0xFFFF\n");
}

TEST(DumpProcessTest, CheckOfAGoodFilePrintsNothing) {
  ProcessResult result = RunDump({"--check", Fixture("good.hlp")});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardOutput, "");
}

// good.hlp, for the offsets below: header 0-11 (size 186 at 4, index position
// 128 at 8); topic record 1 at 12 (text of 20 bytes, its cross-reference at
// 41: value, offset, length); record 2 at 46 (text of 27 bytes,
// cross-references at 82 and 87); record 3 at 92 (its paragraph's size at
// 97); the index at 128, its positions from 154 on.
struct DamageCase {
  const char* What;
  std::size_t At;
  std::string Bytes;
  int ExitCode;
  const char* Problems;
};

const DamageCase kDamageCases[] = {
    {"a number no slot holds", 41, std::string("\x07\x00", 2), 1,
     "error: topic record 1 at 12: cross-reference 1: unresolved: 7 (0x0007) is not in the "
     "index\n"},
    {"the placeholder", 82, "\xFF\xFF", 1,
     "error: topic record 2 at 46: cross-reference 1: unresolved: 0xFFFF\n"},
    {"an offset past the text", 43, std::string("\x14\x00", 2), 1,
     "error: topic record 1 at 12: cross-reference 1: offset 20, length 14 lies outside the "
     "text of 20 bytes\n"},
    {"offset 0", 43, std::string("\x00\x00", 2), 1,
     "error: topic record 1 at 12: cross-reference 1: offset 0, length 14 lies outside the "
     "text of 20 bytes\n"},
    {"a length past the text", 91, "\x09", 1,
     "error: topic record 2 at 46: cross-reference 2: offset 22, length 9 lies outside the "
     "text of 27 bytes\n"},
    {"a slot inside a record", 166, "\x5D", 1,
     "error: index slot 4: 41 (0x0029) at 93: not a topic record\n"
     "note: topic record 3 at 92: no index slot points at it\n"},
    {"a record no slot points at", 166, "\x2E", 0,
     "note: topic record 3 at 92: no index slot points at it\n"},
    {"a size field too small", 4, "\xB0", 1,
     "error: header: size field 176 (186 bytes follow it)\n"},
    {"a size field too large", 4, "\xC0", 1,
     "error: Damaged help file: the file is shorter than its header says.\n"},
    {"a paragraph past the end", 97, "\xFF", 1,
     "error: topic record 3 at 92: Damaged help file: a topic record runs past the end of the "
     "file.\n"},
    {"an unknown record", 92, "\x99\x99", 1,
     "error: topic record 3 at 92: Damaged help file: unknown record type 39321.\n"},
    {"an index position at a topic", 8, "\x0C", 1,
     "error: Damaged help file: no index record at the index position.\n"},
};

TEST(DumpProcessTest, CheckReportsEachKindOfDamage) {
  std::string good = ReadFileBytes(Fixture("good.hlp"));
  for (const DamageCase& damage : kDamageCases) {
    SCOPED_TRACE(damage.What);
    TempDir dir;
    std::string bytes = good;
    bytes.replace(damage.At, damage.Bytes.size(), damage.Bytes);
    WriteFileBytes(dir / "damaged.hlp", bytes);
    ProcessResult result = RunDump({"--check", dir / "damaged.hlp"});
    EXPECT_EQ(result.ExitCode, damage.ExitCode);
    EXPECT_EQ(result.StandardOutput, damage.Problems);
  }
}

TEST(DumpProcessTest, DumpOfADamagedRecordShowsWhatCameBeforeIt) {
  TempDir dir;
  std::string bytes = ReadFileBytes(Fixture("good.hlp"));
  bytes[97] = '\xFF';
  WriteFileBytes(dir / "damaged.hlp", bytes);
  ProcessResult result = RunDump({dir / "damaged.hlp"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_TRUE(MatchesGolden(result.StandardOutput, "tools/damaged_record.dump"));
}

// One verdict on damage for every mode of the dump tool and for the viewer:
// a file that no writer makes is damaged (exit code 1, refused by the
// viewer), a reference to the placeholder only counts for --check.
TEST(DumpProcessTest, EveryModeAndTheViewerGiveOneVerdict) {
  std::string good = ReadFileBytes(Fixture("good.hlp"));
  struct Case {
    const char* What;
    std::size_t At;
    std::string Bytes;
    int DumpExit;        // text and --json
    int CheckExit;       // --check
    std::string Viewer;  // what the viewer says of it; "" when it shows it
  };
  const std::string damaged = "Damaged help file: ";
  const Case cases[] = {
      {"a slot at 0x7FFFFFFF", 154, "\xFF\xFF\xFF\x7F", 1, 1,
       damaged + "a context number points at no topic record."},
      {"a slot inside a record", 166, "\x5D", 1, 1,
       damaged + "a context number points at no topic record."},
      {"a size field too small", 4, "\xB0", 1, 1,
       damaged + "the file is longer than its header says."},
      {"a number no slot holds", 41, std::string("\x07\x00", 2), 1, 1,
       damaged + "a cross-reference leads to a context number that is not in the index."},
      {"an offset past the text", 43, std::string("\x14\x00", 2), 1, 1,
       damaged + "a cross-reference lies outside its topic's text."},
      {"a paragraph past the end", 97, "\xFF", 1, 1,
       damaged + "a topic record runs past the end of the file."},
      {"the placeholder", 82, "\xFF\xFF", 0, 1, ""},
      {"a record no slot points at", 166, "\x2E", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    std::string bytes = good;
    bytes.replace(c.At, c.Bytes.size(), c.Bytes);
    WriteFileBytes(dir / "damaged.hlp", bytes);
    EXPECT_EQ(RunDump({dir / "damaged.hlp"}).ExitCode, c.DumpExit);
    EXPECT_EQ(RunDump({"--json", dir / "damaged.hlp"}).ExitCode, c.DumpExit);
    EXPECT_EQ(RunDump({"--check", dir / "damaged.hlp"}).ExitCode, c.CheckExit);
    ProcessOptions viewer;
    viewer.Program = KOLT_VIEW_BINARY;
    viewer.Arguments = {dir / "damaged.hlp"};
    ProcessResult viewed = RunProcess(viewer);
    EXPECT_EQ(viewed.ExitCode, 2);
    // Without a terminal, a file the viewer would show is refused for that.
    EXPECT_EQ(viewed.StandardError,
              c.Viewer.empty() ? "kolt-view: standard input is not a terminal\n"
                               : "kolt-view: " + dir / "damaged.hlp" + ": " + c.Viewer + "\n");
  }
}

// What went wrong is one line on standard error; with --json, standard
// output holds a document that says it too, so that a pipe into a JSON tool
// gets JSON.
TEST(DumpProcessTest, UnusableFilesAndCommandLinesExitWith2) {
  TempDir dir;
  WriteFileBytes(dir / "text.hlp", "Not a help file at all.\r\n");
  WriteFileBytes(dir / "magic.hlp", "FBHF");
  WriteFileBytes(dir / "empty.hlp", "");
  ::mkdir((dir / "folder.hlp").c_str(), 0755);
  struct Case {
    std::vector<std::string> Arguments;
    std::string StandardError;
    std::string StandardOutput;
  };
  const std::string more = " (kolt-dump --help tells more)\n";
  const Case cases[] = {
      {{dir / "missing.hlp"},
       "kolt-dump: " + dir / "missing.hlp" + ": No such file or directory\n",
       ""},
      {{dir / "folder.hlp"}, "kolt-dump: " + dir / "folder.hlp" + ": Is a directory\n", ""},
      {{dir / "text.hlp"}, "kolt-dump: " + dir / "text.hlp" + ": Not a help file.\n", ""},
      {{"--check", dir / "magic.hlp"},
       "kolt-dump: " + dir / "magic.hlp" + ": Not a help file.\n",
       ""},
      {{"--json", dir / "empty.hlp"},
       "kolt-dump: " + dir / "empty.hlp" + ": Not a help file.\n",
       "{\n  \"error\": {\"file\": \"" + dir / "empty.hlp" +
           "\", \"text\": \"Not a help file.\"}\n}\n"},
      {{}, "kolt-dump: no help file named" + more, ""},
      {{"a.hlp", "b.hlp"}, "kolt-dump: one help file at a time" + more, ""},
      {{"--verbose", "a.hlp"}, "kolt-dump: unknown option --verbose" + more, ""},
      {{"--json", "--check", "a.hlp"},
       "kolt-dump: --json and --check exclude each other" + more,
       "{\n  \"error\": {\"file\": null, \"text\": \"--json and --check exclude each "
       "other\"}\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.StandardError);
    ProcessResult result = RunDump(c.Arguments);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.StandardError, c.StandardError);
    EXPECT_EQ(result.StandardOutput, c.StandardOutput);
  }
}

}  // namespace
}  // namespace kolt
