// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-import --book: a list file (a SUMMARY.md) and the chapters its links
// name, as one help file whose first topic is the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import/import_testing.h"

namespace kolt::testing {
namespace {

// A book in book/: the list, a prefix chapter, nested chapters in a
// folder of their own linking back and across, a chapter not written yet,
// a web link, and a chapter named twice.
void WriteBook(const TempDir& dir) {
  std::filesystem::create_directories(dir / "book/guide");
  WriteFileBytes(dir / "book/SUMMARY.md",
                 "# Summary\n\n[Introduction](intro.md)\n\n"
                 "- [Getting started](guide/start.md)\n"
                 "  - [Keys](./guide/keys.md#keys)\n"
                 "- [Not written yet]()\n"
                 "- [Web](https://example.org/book.md)\n"
                 "- [Start again](guide/start.md)\n");
  WriteFileBytes(dir / "book/intro.md", "# Introduction\n\nRead [the keys](guide/keys.md#f1).\n");
  WriteFileBytes(dir / "book/guide/start.md",
                 "# Getting started {#Start=10}\n\nBack to [the list](../SUMMARY.md).\n");
  WriteFileBytes(dir / "book/guide/keys.md", "# Keys\n\n## F1\n\nSee [start](start.md).\n");
}

const char kBookSource[] =
    ".topic Summary=3\nSummary\n\n{Introduction}\n\n"
    "  - {Getting started:Start}\n    - {Keys}\n  - Not written yet\n"
    "  - Web (https://example.org/book.md)\n  - {Start again:Start}\n\n"
    ".topic Introduction=4\nIntroduction\n\nRead {the keys:F1}.\n\n"
    ".topic Start=10\nGetting started\n\nBack to {the list:Summary}.\n\n"
    ".topic Keys=5\nKeys\n\n"
    ".topic F1=6\nF1\n\nSee {start:Start}.\n";

TEST(ImportBookProcessTest, TheListThenItsChaptersInTheOrderOfItsLinks) {
  TempDir dir;
  WriteBook(dir);
  ProcessResult result = RunImport(dir.path(), {"--book", "book/SUMMARY.md", "-o", "-"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(result.StandardError, "");
  EXPECT_TRUE(result.StandardOutput.starts_with(
      "; Made by kolt-import from book/SUMMARY.md, book/intro.md, book/guide/start.md, "
      "book/guide/keys.md\r\n"))
      << result.StandardOutput;
  EXPECT_EQ(WithoutComment(result.StandardOutput), WithCrLf(kBookSource));
}

TEST(ImportBookProcessTest, TheBookCompilesChecksCleanAndIsTheHelpFileKoltMakes) {
  TempDir dir;
  WriteBook(dir);
  ASSERT_EQ(RunImport(dir.path(), {"--book", "book/SUMMARY.md"}).ExitCode, 0);
  ASSERT_TRUE(FileExists(dir / "book/SUMMARY.txt"));
  ProcessResult compiled = RunKolt(dir.path(), {"book/SUMMARY.txt", "book.hlp"});
  EXPECT_EQ(compiled.ExitCode, 0) << compiled.StandardOutput;
  EXPECT_EQ(compiled.StandardOutput.find("Warning"), std::string::npos) << compiled.StandardOutput;
  ProcessResult checked = RunTool(KOLT_CHECK_BINARY, dir.path(), {"book/SUMMARY.txt"});
  EXPECT_NE((checked.StandardOutput + checked.StandardError).find("0 errors and 0 warnings"),
            std::string::npos)
      << checked.StandardOutput << checked.StandardError;
  ProcessResult direct =
      RunImport(dir.path(), {"--to=help", "--book=book/SUMMARY.md", "-o", "direct.hlp"});
  ASSERT_EQ(direct.ExitCode, 0) << direct.StandardError;
  EXPECT_EQ(ReadFileBytes(dir / "direct.hlp"), ReadFileBytes(dir / "book.hlp"));
}

TEST(ImportBookProcessTest, ANewChapterMovesNoNumberThatTheNumbersFileKeeps) {
  TempDir dir;
  WriteBook(dir);
  WriteFileBytes(dir / "numbers", "Summary=3\nIntroduction=4\nStart=10\nKeys=5\nF1=6\n");
  std::string summary = ReadFileBytes(dir / "book/SUMMARY.md");
  summary.insert(summary.find("- [Getting"), "- [News](news.md)\n");
  WriteFileBytes(dir / "book/SUMMARY.md", summary);
  WriteFileBytes(dir / "book/news.md", "# News\n\nx\n");
  ProcessResult result =
      RunImport(dir.path(), {"--numbers", "numbers", "--book", "book/SUMMARY.md", "-o", "-"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  for (const char* header :
       {".topic Summary=3\r\n", ".topic Introduction=4\r\n", ".topic News=7\r\n",
        ".topic Start=10\r\n", ".topic Keys=5\r\n", ".topic F1=6\r\n"}) {
    EXPECT_NE(result.StandardOutput.find(header), std::string::npos) << header;
  }
  EXPECT_LT(result.StandardOutput.find(".topic News"), result.StandardOutput.find(".topic Start"));
}

TEST(ImportBookProcessTest, ABadBookWritesNothing) {
  struct Case {
    const char* What;
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Error;
  };
  const Case kCases[] = {
      {"a chapter that is not there",
       {"--book", "book/SUMMARY.md"},
       1,
       "kolt-import: book/missing.md: cannot be opened: No such file or directory\n"},
      {"a list that names no chapter",
       {"--book", "book/empty.md"},
       1,
       "kolt-import: book/empty.md: the list names no Markdown file of the book\n"},
      {"a file named beside the book", {"--book", "book/SUMMARY.md", "book/intro.md"}, 2, ""},
      {"the output is a chapter", {"--book", "book/SUMMARY.md", "-o", "book/intro.md"}, 1, ""},
  };
  for (const Case& bad : kCases) {
    TempDir dir;
    WriteBook(dir);
    WriteFileBytes(dir / "book/empty.md", "# Summary\n\n- [Web](https://example.org)\n");
    if (bad.Error.find("missing") != std::string::npos) {
      WriteFileBytes(dir / "book/SUMMARY.md", "- [Intro](intro.md)\n- [Gone](missing.md)\n");
    }
    std::string intro = ReadFileBytes(dir / "book/intro.md");
    ProcessResult result = RunImport(dir.path(), bad.Arguments);
    EXPECT_EQ(result.ExitCode, bad.ExitCode) << bad.What << "\n" << result.StandardError;
    if (!bad.Error.empty()) {
      EXPECT_EQ(result.StandardError, bad.Error) << bad.What;
    }
    EXPECT_FALSE(FileExists(dir / "book/SUMMARY.txt")) << bad.What;
    EXPECT_FALSE(FileExists(dir / "book/empty.txt")) << bad.What;
    EXPECT_EQ(ReadFileBytes(dir / "book/intro.md"), intro) << bad.What;
  }
}

}  // namespace
}  // namespace kolt::testing
