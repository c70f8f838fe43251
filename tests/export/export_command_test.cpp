// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-export as a program: its command line, what it does with a file that
// is no sound help file, and with an output that exists.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/export_testing.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::Listing;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Both runs take place in an empty directory and name no help file, so neither option may depend
// on one.
TEST(ExportCommandTest, HelpAndVersionGoToStandardOutput) {
  TempDir dir;
  ProcessResult help = testing::RunExport(dir.path(), {"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  // Just the start of the help is fixed, which leaves room for new options in the rest of it.
  EXPECT_TRUE(help.StandardOutput.starts_with("Usage: kolt-export HELPFILE --to "));
  EXPECT_EQ(help.StandardError, "");
  ProcessResult version = testing::RunExport(dir.path(), {"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  // The version is joined to its neighbours by the compiler, so the macro has to be a string
  // literal.
  EXPECT_EQ(version.StandardOutput, "kolt-export " KOLT_PACKAGE_VERSION "\n");
}

TEST(ExportCommandTest, AWrongCommandLineIsOneLineOnStandardErrorAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* Line;
  };
  // No a.hlp exists in the fresh directory, yet each complaint is about the arguments: the command
  // line is judged before the file is opened. The first case lacks --to as well, and the missing
  // help file is what gets reported.
  const Case cases[] = {
      {{}, "kolt-export: no help file named"},
      {{"a.hlp"}, "kolt-export: --to is missing"},
      {{"a.hlp", "--to", "pdf"},
       "kolt-export: --to takes html, markdown, text or source, not \"pdf\""},
      {{"a.hlp", "--to"}, "kolt-export: --to needs a value"},
      {{"a.hlp", "b.hlp", "--to", "text"}, "kolt-export: one help file at a time"},
      {{"a.hlp", "--to", "text", "--width", "0"},
       "kolt-export: --width takes a number from 1 to 1000, not \"0\""},
      {{"a.hlp", "--to", "html", "-o", "-"}, "kolt-export: a site cannot go to standard output"},
      {{"a.hlp", "--to", "text", "--colour"}, "kolt-export: unknown option --colour"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ProcessResult result = testing::RunExport(dir.path(), c.Arguments);
    EXPECT_EQ(result.ExitCode, 2);
    // The whole of standard error is compared, so a second line or a lost hint at --help fails the
    // case.
    EXPECT_EQ(result.StandardError, std::string(c.Line) + " (kolt-export --help tells more)\n");
    EXPECT_EQ(result.StandardOutput, "");
  }
}

TEST(ExportCommandTest, ADamagedFileOrNoHelpFileWritesNothingAndExitsTwo) {
  TempDir dir;
  // CompileHelp returns the path of the compiled file. Its bytes are the sound starting point for
  // the damaged copy.
  std::string good = ReadFileBytes(testing::CompileHelp(dir, "good", testing::kSampleSource));
  WriteFileBytes(dir / "notes.hlp", "just some notes\n");
  // The second topic's record cut short: the first reads, the walk fails.
  std::string cut = good;
  // One byte changes and the file keeps its length. The cast keeps the low eight bits: for a file
  // of 300 bytes, 260 would be stored as 4, and the bytes after it stay as compiled. A sample of
  // another size moves the place this points to, so check this line when kSampleSource changes.
  cut[8] = static_cast<char>(cut.size() - 40);  // the index position, now inside a record
  WriteFileBytes(dir / "cut.hlp", cut);
  for (const char* kind : {"html", "markdown", "text", "source"}) {
    for (const char* file : {"notes.hlp", "cut.hlp", "missing.hlp"}) {
      SCOPED_TRACE(std::string(kind) + " " + file);
      // The listing is taken anew before each of the twelve runs, all of which write to the same
      // name "out". A file left by one run would therefore show up at once in that run's own
      // comparison.
      std::vector<std::string> before = Listing(dir.path());
      ProcessResult result = testing::RunExport(dir.path(), {file, "--to", kind, "-o", "out"});
      EXPECT_EQ(result.ExitCode, 2);
      EXPECT_TRUE(result.StandardError.starts_with("kolt-export: " + std::string(file) + ": "))
          << result.StandardError;
      // Together with the prefix above, a single line break means that the report is one line,
      // whatever its wording.
      EXPECT_EQ(std::count(result.StandardError.begin(), result.StandardError.end(), '\n'), 1);
      EXPECT_EQ(Listing(dir.path()), before) << "nothing written, nothing left behind";
    }
  }
  ProcessResult notes = testing::RunExport(dir.path(), {"notes.hlp", "--to", "text"});
  EXPECT_EQ(notes.StandardError, "kolt-export: notes.hlp: Not a help file.\n");
}

TEST(ExportCommandTest, TheHelpFileIsFoundWithTheDefaultExtension) {
  TempDir dir;
  testing::CompileHelp(dir, "sample", testing::kSampleSource);
  // Without -o the output gets its name from the help file. The ending "-text" matters here, since
  // CompileHelp has put the source into sample.txt in the same directory.
  ProcessResult result = testing::RunExport(dir.path(), {"sample", "--to", "text"});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_TRUE(FileExists(dir / "sample-text.txt"));
}

// A names source that kolt refuses is reported with kolt's own line for it,
// the name as first written.
TEST(ExportCommandTest, ANamesSourceThatKoltRefusesIsReportedWithKoltsLine) {
  struct Case {
    std::string Source;
    std::string Line;
  };
  // The second case shows two rules: names that differ in case alone are the same name, and the
  // report gives the first spelling, A, with the line of the second, 2.
  const Case cases[] = {
      {".topic A = x\r\n", "Error: names.txt(1): Expected numeric"},
      {".topic A\r\n.topic a\r\n", "Error: names.txt(2): Redefinition of A"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    testing::CompileHelp(dir, "sample", testing::kSampleSource);
    WriteFileBytes(dir / "names.txt", c.Source);
    // The help file itself is sound here, so the exit code and the line can come from the names
    // source alone.
    ProcessResult refused = testing::RunExport(
        dir.path(), {"sample.hlp", "--to", "markdown", "-o", "-", "--names", "names.txt"});
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.StandardError,
              "kolt-export: names.txt: kolt refuses it as a help source: " + c.Line + "\n");
  }
}

// The steps share one directory and build on each other: the first export makes the site that the
// second is refused and the third replaces. Moving a step changes what the later ones find.
TEST(ExportCommandTest, AnOutputThatExistsIsReplacedOnlyWithForceAndOnlyWhatAnExportWrote) {
  TempDir dir;
  testing::CompileHelp(dir, "sample", testing::kSampleSource);
  ProcessResult first =
      testing::RunExport(dir.path(), {"sample.hlp", "--to", "html", "-o", "site"});
  ASSERT_EQ(first.ExitCode, 0) << first.StandardError;
  // The page names come from the topic numbers in the sample, 10 and 20. Listing sorts by bytes
  // and shows hidden names, so .kolt-export comes first.
  EXPECT_EQ(Listing(dir / "site"),
            (std::vector<std::string>{".kolt-export", "index.html", "search-index.js", "search.js",
                                      "style.css", "topic-10.html", "topic-20.html"}));
  // A file the export did not write goes into the site, to be looked for again after the forced
  // export.
  WriteFileBytes(dir / "site/notes.txt", "mine");
  // Listing does not go into subdirectories, so this snapshot holds "site" but not the notes.txt
  // in it.
  std::vector<std::string> before = Listing(dir.path());

  ProcessResult refused =
      testing::RunExport(dir.path(), {"sample.hlp", "--to", "html", "-o", "site"});
  EXPECT_EQ(refused.ExitCode, 2);
  EXPECT_EQ(refused.StandardError,
            "kolt-export: site: exists (--force replaces what an earlier export wrote)\n");

  // Named pages now: the old topic-*.html go, the reader's own file stays.
  WriteFileBytes(dir / "names.txt", ".topic Contents=10\r\n.topic Details=20\r\n");
  ProcessResult forced = testing::RunExport(
      dir.path(), {"sample.hlp", "--to", "html", "-o", "site", "--force", "--names", "names.txt"});
  ASSERT_EQ(forced.ExitCode, 0) << forced.StandardError;
  // Capitals sort before small letters, which puts Contents.html ahead of index.html.
  EXPECT_EQ(Listing(dir / "site"),
            (std::vector<std::string>{".kolt-export", "Contents.html", "Details.html", "index.html",
                                      "notes.txt", "search-index.js", "search.js", "style.css"}));
  EXPECT_EQ(ReadFileBytes(dir / "site/notes.txt"), "mine");
  // names.txt was made after the snapshot and has to be added by hand. Appended it would stand
  // last, after "site", while Listing returns sorted names, hence the sort.
  before.push_back("names.txt");
  std::sort(before.begin(), before.end());
  EXPECT_EQ(Listing(dir.path()), before) << "no staging left behind";

  // A directory that no export wrote is not taken over, --force or not.
  std::filesystem::create_directory(dir / "own");
  // The file has a name that an export would use too, but no .kolt-export lies beside it as in the
  // site above.
  WriteFileBytes(dir / "own/index.html", "mine");
  ProcessResult foreign =
      testing::RunExport(dir.path(), {"sample.hlp", "--to", "html", "-o", "own", "--force"});
  EXPECT_EQ(foreign.ExitCode, 2);
  EXPECT_EQ(foreign.StandardError,
            "kolt-export: own: holds files that no earlier export wrote; not replaced\n");
  EXPECT_EQ(ReadFileBytes(dir / "own/index.html"), "mine");

  // A file: refused, then replaced.
  WriteFileBytes(dir / "sample.md", "old");
  // No -o is given, so the output is sample.md after the help file, which is the very file written
  // above.
  EXPECT_EQ(testing::RunExport(dir.path(), {"sample.hlp", "--to", "markdown"}).ExitCode, 2);
  EXPECT_EQ(ReadFileBytes(dir / "sample.md"), "old");
  EXPECT_EQ(testing::RunExport(dir.path(), {"sample.hlp", "--to", "markdown", "--force"}).ExitCode,
            0);
  EXPECT_TRUE(ReadFileBytes(dir / "sample.md").starts_with("# sample\\.hlp\n"));
}

}  // namespace
}  // namespace kolt
