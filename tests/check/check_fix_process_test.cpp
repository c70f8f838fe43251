// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-check --fix as a program: for each source of the table, the bytes
// the source holds afterwards, what is printed on each stream, and the
// exit code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Runs the built kolt-check with dir as the place where relative names are looked up, so a test
// writes a file into dir and then names it without a path. The result carries both output streams
// and the exit code.
ProcessResult Check(const TempDir& dir, const std::vector<std::string>& arguments) {
  return testing::RunProgram(KOLT_CHECK_BINARY, dir.path(), arguments);
}

// Rows of the table are filled by position, so the order of the members here is the order of the
// values there. A source that must stay untouched has the same bytes in Source and Fixed.
struct FixCase {
  const char* Name;
  std::string Source;
  std::string Fixed;   // what s.txt holds afterwards
  std::string Output;  // standard output (--quiet)
  std::string Errors;  // standard error
  // 0 when no error is left, even if warnings are; 1 when an error stays after the fixes; 2 when
  // the source is refused.
  int ExitCode;
};

const std::vector<FixCase>& Cases() {
  // The refused sources count bytes from 1: ".topic Contents\n" is 16 bytes and "See {Content},
  // caf" 18, so \xe9 is byte 35. The source with a NUL needs the length argument, as a string made
  // from the bare literal would end before the NUL. The 9 bytes of its header line and the 7 of
  // "See {a}" make the NUL byte 17, the last one kept.
  static const std::vector<FixCase> kCases{
      {"a misspelt reference with one suggestion, in shown text and after a colon",
       ".topic Contents\r\nSee {Content} and {the list:Contnts}.\r\n",
       ".topic Contents\r\nSee {Contents} and {the list:Contents}.\r\n", "",
       "kolt-check: s.txt: fixed 2 problems\n", 0},
      {"a target in other letter case after a colon; without one the shown text stays",
       ".topic Index\nSee {it:index} and {INDEX}.\n", ".topic Index\nSee {it:Index} and {INDEX}.\n",
       "s.txt:2:21: warning: \"INDEX\" refers to \"Index\", written with other letter case "
       "[reference-case]\n"
       "s.txt:1:8: note: \"Index\" is defined here\n",
       "kolt-check: s.txt: fixed 1 problem\n", 0},
      {"three names as near: none is chosen", ".topic Ab\n.topic Ac\n.topic Ad\nSee {Ax}.\n",
       ".topic Ab\n.topic Ac\n.topic Ad\nSee {Ax}.\n",
       "s.txt:4:5: warning: Topic referenced but not defined: \"Ax\" [undefined-reference]\n"
       "s.txt:4:6: note: did you mean \"Ab\", \"Ac\" or \"Ad\"?\n",
       "", 0},
      {"a misspelt keyword stops kolt; fixed, the source compiles",
       ".topic A\r\nText {B}.\r\n.topc B\r\nMore.\r\n",
       ".topic A\r\nText {B}.\r\n.topic B\r\nMore.\r\n", "", "kolt-check: s.txt: fixed 1 problem\n",
       0},
      {"a keyword fix that would define a name twice is left, and the error stays",
       ".topic A\n.topc A\nText.\n", ".topic A\n.topc A\nText.\n",
       "s.txt:2:2: error: TOPIC expected [topic-expected]\n"
       "s.txt:2:2: note: did you mean \"topic\"?\n"
       "s.txt:2:2: note: kolt stops at this error\n",
       "", 1},
      {"a fix on a broken source is made where it is safe; the other error stays",
       ".topic A\nSee {a_b:Bee}.\n.topic Bee, A\n", ".topic A\nSee {a_b:Bee}.\n.topic Bee, A\n",
       "s.txt:3:13: error: Redefinition of A [redefinition]\n"
       "s.txt:1:8: note: \"A\" is first defined here\n"
       "s.txt:3:13: note: kolt stops at this error\n",
       "", 1},
      {"spellings of one name, one fix unsafe: the others taken one by one, in passes",
       ".topic Alpha\n{Alpah} {Alpah} {alpah}\n.topic Beta\n.topc Alpha\n",
       ".topic Alpha\n{Alpha} {Alpha} {Alpha}\n.topic Beta\n.topc Alpha\n",
       "s.txt:4:2: error: TOPIC expected [topic-expected]\n"
       "s.txt:4:2: note: did you mean \"topic\"?\n"
       "s.txt:4:2: note: kolt stops at this error\n",
       "kolt-check: s.txt: fixed 3 problems\n", 1},
      {"nothing to fix: the source is not rewritten and the report is the usual one",
       ".topic A\nSee {Zzz}.\n", ".topic A\nSee {Zzz}.\n",
       "s.txt:2:5: warning: Topic referenced but not defined: \"Zzz\" [undefined-reference]\n", "",
       0},
      {"not UTF-8: refused, nothing changed", ".topic Contents\nSee {Content}, caf\xe9.\n",
       ".topic Contents\nSee {Content}, caf\xe9.\n", "",
       "kolt-check: s.txt: not UTF-8 text (byte 35 is no part of a UTF-8 character, or a NUL): "
       "nothing is changed\n",
       2},
      {"a NUL byte: refused, nothing changed", std::string(".topic A\nSee {a}\0.\n", 17),
       std::string(".topic A\nSee {a}\0.\n", 17), "",
       "kolt-check: s.txt: not UTF-8 text (byte 17 is no part of a UTF-8 character, or a NUL): "
       "nothing is changed\n",
       2},
  };
  return kCases;
}

TEST(CheckFixProcessTest, EachSourceIsFixedAsFarAsIsSafe) {
  for (const FixCase& c : Cases()) {
    // The checks below do not stop the loop, so the name is what tells which row a failure belongs
    // to.
    SCOPED_TRACE(c.Name);
    // A new directory for each row, so that no row sees a file an earlier one left.
    TempDir dir;
    WriteFileBytes(dir / "s.txt", c.Source);
    // The source is named without its extension, yet the messages must say s.txt, the file that
    // was found.
    ProcessResult result = Check(dir, {"--fix", "--quiet", "s"});
    EXPECT_EQ(ReadFileBytes(dir / "s.txt"), c.Fixed);
    EXPECT_EQ(result.StandardOutput, c.Output);
    EXPECT_EQ(result.StandardError, c.Errors);
    EXPECT_EQ(result.ExitCode, c.ExitCode);
  }
}

// A dry run prints the fixes as kolt-format prints its layout (changes
// more than twice the context apart in hunks of their own), changes
// nothing, and exits 1 while there is something to fix.
TEST(CheckFixProcessTest, ADryRunPrintsTheFixesAsADiff) {
  TempDir dir;
  const std::string source =
      ".topic Contents\r\nSee {Content}.\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\n"
      "line 8\r\nline 9\r\n.topc Last\r\n";
  WriteFileBytes(dir / "s.txt", source);
  ProcessResult result = Check(dir, {"--fix", "--dry-run", "s.txt"});
  // The diff's own lines end in a bare line feed, while the lines of the source keep their
  // carriage returns.
  EXPECT_EQ(result.StandardOutput,
            "--- s.txt\n+++ s.txt\n@@ -1,5 +1,5 @@\n"
            " .topic Contents\r\n-See {Content}.\r\n+See {Contents}.\r\n line 3\r\n line 4\r\n"
            " line 5\r\n@@ -7,4 +7,4 @@\n line 7\r\n line 8\r\n line 9\r\n-.topc Last\r\n"
            "+.topic Last\r\n");
  EXPECT_EQ(result.StandardError, "");
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(ReadFileBytes(dir / "s.txt"), source);

  // With nothing to fix the same options print no file header either, and the exit code goes back
  // to 0.
  WriteFileBytes(dir / "clean.txt", ".topic A\nText.\n");
  ProcessResult clean = Check(dir, {"--fix", "--dry-run", "clean.txt"});
  EXPECT_EQ(clean.StandardOutput, "");
  EXPECT_EQ(clean.ExitCode, 0);
}

TEST(CheckFixProcessTest, RefusalsAndUnreadableSources) {
  TempDir dir;
  // No s.txt exists here, and an absent source gives exit code 2 as well, so the message has to be
  // looked at to know that the option was what was refused.
  ProcessResult alone = Check(dir, {"--dry-run", "s.txt"});
  EXPECT_EQ(alone.ExitCode, 2);
  EXPECT_NE(alone.StandardError.find("--dry-run goes with --fix"), std::string::npos);

  WriteFileBytes(dir / "good.txt", ".topic Contents\n{Content}\n");
  // The absent source comes first, to show that it does not keep the one after it from being
  // fixed.
  ProcessResult missing = Check(dir, {"--fix", "--quiet", "absent.txt", "good.txt"});
  EXPECT_EQ(missing.StandardError,
            "kolt-check: absent.txt: No such file or directory\n"
            "kolt-check: good.txt: fixed 1 problem\n");
  // The unreadable source decides the exit code, although good.txt was fixed without trouble.
  EXPECT_EQ(missing.ExitCode, 2);
  EXPECT_EQ(ReadFileBytes(dir / "good.txt"), ".topic Contents\n{Contents}\n");
}

}  // namespace
}  // namespace kolt
