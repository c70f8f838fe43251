// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-format as a program: the layout it gives for each source of the
// table, and, for those and for the project's own sources, that kolt makes
// the same help file with the same messages of the source before and after.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::RunProcess;
using testing::TempDir;
using testing::WriteFileBytes;

// Runs kolt-format with the test's directory as its working directory, so the arguments can name
// files without a path and the expected messages can say plain "s.txt" although each TempDir lies
// elsewhere.
ProcessResult Format(const TempDir& dir, const std::vector<std::string>& arguments) {
  return testing::RunProgram(KOLT_FORMAT_BINARY, dir.path(), arguments);
}

// kolt's help file and its messages for a source, in a directory of its own.
std::pair<std::string, std::string> Compiled(std::string_view source) {
  // Both sides of a comparison are compiled under the same name, s.txt, in separate directories,
  // so a file name in a message cannot make two results differ and no help file is left over from
  // the other run.
  TempDir dir;
  WriteFileBytes(dir / "s.txt", source);
  ProcessOptions options;
  options.Arguments = {"s"};
  options.WorkingDirectory = dir.path();
  ProcessResult result = RunProcess(options);
  // A source that gives no help file yields an empty string here, so two such sources are still
  // told apart by their messages.
  std::string help = testing::FileExists(dir / "s.hlp") ? ReadFileBytes(dir / "s.hlp") : "";
  return {help, result.StandardOutput + result.StandardError};
}

// One row of the layout table. Options come before the file name on the command line, and an empty
// list leaves kolt-format at its default width. Expected is compared byte for byte, line ends
// included.
struct FormatCase {
  const char* Name;
  std::string Source;
  std::vector<std::string> Options;
  std::string Expected;
};

const std::vector<FormatCase>& Cases() {
  // Worked through for the first case, at width 14: "one two three" takes 13 columns and adding "
  // four" would make 18, so the line breaks there; "four five six" is 13 again, and "seven eight"
  // is 11, which " nine" would take to 16. At width 1 each permitted break is taken, which shows
  // the forbidden ones: a line that began with ".e" or ";f" would read as a header or a comment.
  static const std::vector<FormatCase> kCases{
      {"a wrapped paragraph filled to the width",
       ".topic A\r\none two three\r\nfour\r\nfive six seven eight nine\r\n",
       {"--width=14"},
       ".topic A\r\none two three\r\nfour five six\r\nseven eight\r\nnine\r\n"},
      {"short lines joined up to the default width",
       ".topic A\r\nThe\r\nquick\r\nbrown fox.\r\n\r\nNext paragraph.\r\n",
       {},
       ".topic A\r\nThe quick brown fox.\r\n\r\nNext paragraph.\r\n"},
      {"header lines with one blank between words and a comma and blank between names",
       "  .topic   Intro ,Welcome =  12   \r\ntext\r\n.TOPIC Save As \r\ntext\r\n",
       {},
       ".topic Intro, Welcome=12\r\ntext\r\n.TOPIC Save As\r\ntext\r\n"},
      {"comment lines lose their trailing blanks, text lines keep theirs",
       ".topic A\r\n; a comment   \r\ntext   \r\n   \r\n",
       {},
       ".topic A\r\n; a comment\r\ntext   \r\n   \r\n"},
      {"no break inside a mark, before a dot or a semicolon, or at a double blank",
       ".topic A\r\naa {b c:A} d .e ;f g  h\r\n",
       {"--width=1"},
       ".topic A\r\naa\r\n{b c:A}\r\nd .e ;f\r\ng  h\r\n"},
      {"indented lines stay as they are",
       ".topic A\r\n  one\r\n  two three four\r\n",
       {"--width=5"},
       ".topic A\r\n  one\r\n  two three four\r\n"},
      {"line ends of a source written with line feeds",
       ".topic A\none\ntwo\n",
       {},
       ".topic A\none two\n"},
  };
  return kCases;
}

TEST(FormatProcessTest, EachSourceGivesItsLayoutAndTheSameHelpFile) {
  for (const FormatCase& test : Cases()) {
    SCOPED_TRACE(test.Name);
    TempDir dir;
    WriteFileBytes(dir / "s.txt", test.Source);
    std::vector<std::string> arguments = test.Options;
    arguments.push_back("s.txt");
    ProcessResult result = Format(dir, arguments);
    EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
    EXPECT_EQ(result.StandardOutput, test.Expected);
    // The expected layout alone would not show that the meaning is kept, so the printed text and
    // the original are both compiled and compared by help file and messages.
    EXPECT_EQ(Compiled(result.StandardOutput), Compiled(test.Source));
  }
}

// Filling would change the line on which kolt's warning stands: the
// paragraph stays, and kolt-format says so.
TEST(FormatProcessTest, APlaceThatWouldChangeTheMessagesIsLeftAsItIs) {
  TempDir dir;
  std::string source = ".topic A\r\none\r\ntwo {B}\r\n";
  WriteFileBytes(dir / "s.txt", source);
  ProcessResult result = Format(dir, {"s.txt"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardOutput, source);
  EXPECT_EQ(result.StandardError,
            "kolt-format: s.txt: paragraphs left as they are: filling them would change the help "
            "file or kolt's messages\n");
}

TEST(FormatProcessTest, CheckPrintsADiffAndInPlaceRewrites) {
  TempDir dir;
  WriteFileBytes(dir / "s.txt", ".topic  A\r\none\r\ntwo\r\n");
  ProcessResult check = Format(dir, {"--check", "s.txt"});
  // Exit code 1 means that the layout differs from the file, 0 that there is nothing to change; 2
  // is kept for refusals. The hunk header counts three old lines against two new ones.
  EXPECT_EQ(check.ExitCode, 1);
  EXPECT_EQ(check.StandardOutput,
            "--- s.txt\n+++ s.txt\n@@ -1,3 +1,2 @@\n-.topic  A\r\n-one\r\n-two\r\n"
            "+.topic A\r\n+one two\r\n");
  ProcessResult rewrite = Format(dir, {"-i", "s.txt"});
  EXPECT_EQ(rewrite.ExitCode, 0) << rewrite.StandardError;
  EXPECT_EQ(ReadFileBytes(dir / "s.txt"), ".topic A\r\none two\r\n");
  // A file just rewritten must count as formatted: laying it out a second time changes nothing.
  ProcessResult again = Format(dir, {"--check", "s.txt"});
  EXPECT_EQ(again.ExitCode, 0);
  EXPECT_EQ(again.StandardOutput, "");
}

TEST(FormatProcessTest, RefusesWhatItCannotFormatAndChangesNothing) {
  // Source is a std::string and not a C string because one case holds a NUL, for which it is built
  // with an explicit length; a plain literal would end at that NUL.
  struct Refusal {
    const char* Name;
    std::string Source;
    std::string Message;
  };
  // The byte numbers in the messages count from 1: the header line with its CR LF takes bytes 1 to
  // 10 and "caf" 11 to 13, so the stray byte is 14. In the next case "a" is 11 and the NUL 12.
  const std::vector<Refusal> refusals{
      {"no UTF-8", ".topic A\r\ncaf\xE9\r\n",
       "kolt-format: s.txt: not UTF-8 text (byte 14 is no part of a UTF-8 character, or a NUL): "
       "nothing is changed\n"},
      {"a NUL byte", std::string(".topic A\r\na\0b\r\n", 14),
       "kolt-format: s.txt: not UTF-8 text (byte 12 is no part of a UTF-8 character, or a NUL): "
       "nothing is changed\n"},
      {"a source kolt refuses", ".topix A\r\n",
       "kolt-format: s.txt: kolt does not compile it, so nothing is changed: "
       "Error: SOURCE.HLP(1): TOPIC expected\n"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.Name);
    TempDir dir;
    WriteFileBytes(dir / "s.txt", refusal.Source);
    // Run with -i, the mode that writes to the source, so that the unchanged bytes checked below
    // mean something.
    ProcessResult result = Format(dir, {"-i", "s.txt"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.StandardError, refusal.Message);
    EXPECT_EQ(ReadFileBytes(dir / "s.txt"), refusal.Source);
  }
  TempDir dir;
  EXPECT_EQ(Format(dir, {"--width=0", "s.txt"}).ExitCode, 2);
  EXPECT_EQ(Format(dir, {"missing.txt"}).ExitCode, 2);
}

// The project's own sources: laid out, they compile to the same help file
// with the same messages.
TEST(FormatProcessTest, TheExamplesCompileTheSameOnceLaidOut) {
  for (const char* name : {"inkpad.txt", "kolt-guide.txt", "python/helpdesk.txt"}) {
    SCOPED_TRACE(name);
    std::string path = std::string(KOLT_SOURCE_ROOT) + "/examples/" + name;
    std::string source = ReadFileBytes(path);
    // A narrow width breaks lines and a wide one joins them, so line numbers in messages could
    // shift either way. Paragraphs left as they are do not fail this test, since kolt-format still
    // exits with 0 for them.
    for (const char* width : {"--width=78", "--width=30", "--width=200"}) {
      TempDir dir;
      WriteFileBytes(dir / "s.txt", source);
      ProcessResult result = Format(dir, {width, "s.txt"});
      EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
      EXPECT_EQ(Compiled(result.StandardOutput), Compiled(source)) << width;
    }
  }
}

}  // namespace
}  // namespace kolt
