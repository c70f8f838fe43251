// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The way back: what kolt-export --to markdown makes of an imported help
// file has the original's structure, and imports into the same help file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "import/import_testing.h"

namespace kolt::testing {
namespace {

std::vector<std::string> Headings(const std::string& markdown, const char* pattern) {
  std::vector<std::string> found;
  std::regex heading(pattern);
  for (std::sregex_iterator it(markdown.begin(), markdown.end(), heading), end; it != end; ++it) {
    found.push_back((*it)[1].str());
  }
  return found;
}

TEST(ImportRoundTripTest, ExportedMarkdownImportsIntoTheSameHelpFile) {
  TempDir dir;
  std::filesystem::copy_file(std::string(KOLT_TEST_DATA) + "/import/round_trip.md",
                             dir / "guide.md");
  ProcessResult first = RunImport(dir.path(), {"--to", "help", "guide.md", "-o", "guide.hlp"});
  ASSERT_EQ(first.ExitCode, 0) << first.StandardError;
  ProcessResult exported =
      RunTool(KOLT_EXPORT_BINARY, dir.path(), {"guide.hlp", "--to", "markdown", "-o", "back.md"});
  ASSERT_EQ(exported.ExitCode, 0) << exported.StandardError;
  ProcessResult second = RunImport(dir.path(), {"--to", "help", "back.md", "-o", "again.hlp"});
  ASSERT_EQ(second.ExitCode, 0) << second.StandardError;
  EXPECT_EQ(HexDump(ReadFileBytes(dir / "again.hlp")), HexDump(ReadFileBytes(dir / "guide.hlp")));

  // The same headings in the same order: one per topic, the first the
  // preamble's first line; deeper ones as laid-out text.
  std::string back = ReadFileBytes(dir / "back.md");
  EXPECT_EQ(Headings(back, "\n## ([^\n]*)\n"),
            (std::vector<std::string>{"Text before the first heading, with a link and code.",
                                      "Getting started", "Usage", "Keyboard\\: keys and more"}));
  // The same links, as links to the topics' anchors.
  EXPECT_NE(back.find("[the&nbsp;usage](#topic-4)"), std::string::npos) << back;
  EXPECT_NE(back.find("<a href=\"#topic-4\">link&nbsp;to&nbsp;usage</a>"), std::string::npos);
  EXPECT_NE(back.find("[getting&nbsp;started](#topic-12)"), std::string::npos);
  // The same text up to white space, code as written (a line that reads as
  // a header starts with a link to its own topic).
  EXPECT_NE(back.find("<pre>    make\tall\n      indented {x}\n \n    <a href=\"#topic-12\">.</a>"
                      "topic NotAHeader</pre>"),
            std::string::npos)
      << back;
}

TEST(ImportRoundTripTest, NumbersStayWhereTheyWere) {
  TempDir dir;
  WriteFileBytes(dir / "a.md", "# Alpha {#A=100}\n\nx\n\n# Beta\n\n[to alpha](#a)\n");
  ASSERT_EQ(RunImport(dir.path(), {"--to", "help", "a.md", "-o", "a.hlp"}).ExitCode, 0);
  ASSERT_EQ(
      RunTool(KOLT_EXPORT_BINARY, dir.path(), {"a.hlp", "--to", "markdown", "-o", "b.md"}).ExitCode,
      0);
  ProcessResult source = RunImport(dir.path(), {"b.md", "-o", "-"});
  EXPECT_NE(source.StandardOutput.find(".topic Alpha=100\r\n"), std::string::npos)
      << source.StandardOutput;
  EXPECT_NE(source.StandardOutput.find(".topic Beta=3\r\n"), std::string::npos);
  EXPECT_NE(source.StandardOutput.find("{to alpha:Alpha}"), std::string::npos);
}

}  // namespace
}  // namespace kolt::testing
