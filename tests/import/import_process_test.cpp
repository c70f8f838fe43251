// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "import/import_testing.h"

namespace kolt::testing {
namespace {

struct Snippet {
  const char* What;
  const char* Markdown;
  const char* Source;  // lines joined by "\n", each ends with CR LF in the file
};

const Snippet kSnippets[] = {
    {"a heading starts a topic; soft breaks are blanks",
     "# Title\n\nSome *text*\nover two lines.\n",
     ".topic Title=3\nTitle\n\nSome text over two lines.\n"},
    {"the attribute names and numbers the topic", "# Intro {#Start=12}\n\nText.\n",
     ".topic Start=12\nIntro\n\nText.\n"},
    {"names differ in more than letter case", "# Same\n\n# same\n",
     ".topic Same=3\nSame\n\n.topic same_2=4\nsame\n"},
    {"a paragraph never starts like a header", "# T\n\n.NET and ;semi\n",
     ".topic T=3\nT\n\n{.:T}NET and ;semi\n"},
    {"braces stay text", "# T\n\na{b {{ and {{{ {[x](#t)\n",
     ".topic T=3\nT\n\na{{b {{{ and {{{{{ {{ {x:T}\n"},
    {"links to headings are marks, others show the address",
     "# T\n\nSee [the end](#end), [web](https://example.org) and <https://x.org>.\n\n## End\n\nx\n",
     ".topic T=3\nT\n\nSee {the end:End}, web (https://example.org) and https://x.org.\n\n"
     ".topic End=4\nEnd\n\nx\n"},
    {"a link to no heading keeps its text", "# T\n\n[gone](#nowhere)\n", ".topic T=3\nT\n\ngone\n"},
    {"a link with no address keeps its text", "# T\n\n[later]()\n", ".topic T=3\nT\n\nlater\n"},
    {"code keeps its TABs, an empty line is a blank", "# T\n\n```\na\tb\n\n  c {x}\n```\n",
     ".topic T=3\nT\n\n    a\tb\n \n      c {{x}\n"},
    {"nested lists", "# T\n\n- a\n  1. b\n  2. c\n- d\n",
     ".topic T=3\nT\n\n  - a\n    1. b\n    2. c\n  - d\n"},
    {"a table with its columns aligned", "# T\n\n| l | c | r |\n|:--|:-:|--:|\n| x | yy | z |\n",
     ".topic T=3\nT\n\n  l  c   r\n  -  --  -\n  x  yy  z\n"},
    {"a hard break starts a paragraph", "# T\n\nline one  \nline two\n",
     ".topic T=3\nT\n\nline one\n\nline two\n"},
    {"the text before the first heading is named after the file", "Before.\n\n# T\n\nx\n",
     ".topic s=3\nBefore.\n\n.topic T=4\nT\n\nx\n"},
    {"raw HTML is dropped", "# T\n\n<div>\nhtml\n</div>\n\nok <b>bold</b>\n",
     ".topic T=3\nT\n\nok bold\n"},
    {"a rule, a deeper heading underlined, a quote", "# T\n\n---\n\n### Sub\n\n> q\n",
     ".topic T=3\nT\n\n  "
     "----------------------------------------------------------------------------\n\n"
     " Sub\n ---\n\n  > q\n"},
    {"a kolt comment carries the attribute", "<!-- kolt: {#Keys=40} -->\n# Keyboard\n\nx\n",
     ".topic Keys=40\nKeyboard\n\nx\n"},
    {"a wrapped line holds at most 78 bytes",
     "# T\n\naaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp\n",
     ".topic T=3\nT\n\naaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo\n"
     "pppp\n"},
};

TEST(ImportProcessTest, EachSnippetGivesItsSource) {
  TempDir dir;
  for (const Snippet& snippet : kSnippets) {
    WriteFileBytes(dir / "s.md", snippet.Markdown);
    ProcessResult result = RunImport(dir.path(), {"s.md", "-o", "-"});
    EXPECT_EQ(result.ExitCode, 0) << snippet.What << "\n" << result.StandardError;
    EXPECT_EQ(WithoutComment(result.StandardOutput), WithCrLf(snippet.Source)) << snippet.What;
  }
}

TEST(ImportProcessTest, EverySnippetCompilesAndChecksClean) {
  TempDir dir;
  for (const Snippet& snippet : kSnippets) {
    WriteFileBytes(dir / "s.md", snippet.Markdown);
    ASSERT_EQ(RunImport(dir.path(), {"s.md", "-o", "s.txt"}).ExitCode, 0) << snippet.What;
    ProcessResult compiled = RunKolt(dir.path(), {"s.txt", "s.hlp"});
    EXPECT_EQ(compiled.ExitCode, 0) << snippet.What << "\n" << compiled.StandardOutput;
    EXPECT_EQ(compiled.StandardOutput.find("Warning"), std::string::npos) << snippet.What;
    ProcessResult checked = RunTool(KOLT_CHECK_BINARY, dir.path(), {"s.txt"});
    std::string report = checked.StandardOutput + checked.StandardError;
    bool onlyTabs = report.find("0 errors and 0 warnings") != std::string::npos ||
                    (report.find("[tab-character]") != std::string::npos &&
                     report.find("1 warning") != std::string::npos);
    EXPECT_TRUE(onlyTabs) << snippet.What << "\n" << report;
  }
}

TEST(ImportProcessTest, WarningsNameTheFileAndLine) {
  TempDir dir;
  WriteFileBytes(dir / "w.md", "# A\n\n# A\n\n[x](#nowhere)\n\n<div>x</div>\n");
  ProcessResult result = RunImport(dir.path(), {"w.md", "-o", "w.txt"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardError,
            "kolt-import: w.md:3: warning: the topic name A is taken: this topic is named A_2\n"
            "kolt-import: w.md:5: warning: no heading has the anchor \"#nowhere\": the link's "
            "text is kept without it\n"
            "kolt-import: w.md:7: warning: raw HTML is dropped\n");
}

TEST(ImportProcessTest, HelpIsWhatKoltMakesOfTheSource) {
  TempDir dir;
  WriteFileBytes(dir / "a.md", "# One\n\nSee [two](b.md#two).\n");
  WriteFileBytes(dir / "b.md", "# Two\n\n- back to [one](a.md)\n");
  ASSERT_EQ(RunImport(dir.path(), {"a.md", "b.md", "-o", "ab.txt"}).ExitCode, 0);
  ASSERT_EQ(RunImport(dir.path(), {"--to", "help", "a.md", "b.md", "-o", "direct.hlp"}).ExitCode,
            0);
  ASSERT_EQ(RunKolt(dir.path(), {"ab.txt", "ab.hlp"}).ExitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "direct.hlp"), ReadFileBytes(dir / "ab.hlp"));
  EXPECT_NE(ReadFileBytes(dir / "ab.txt").find("See {two:Two}."), std::string::npos);
  EXPECT_NE(ReadFileBytes(dir / "ab.txt").find("  - back to {one:One}"), std::string::npos);
}

TEST(ImportProcessTest, NumbersFileKeepsNumbersAndReservesTheRest) {
  TempDir dir;
  WriteFileBytes(dir / "n.md", "# Alpha\n\n# New\n\n# Beta\n");
  WriteFileBytes(dir / "numbers", "# kept numbers\nAlpha = 3\nbeta=5\nRemoved=4\n");
  ProcessResult result = RunImport(dir.path(), {"--numbers", "numbers", "n.md", "-o", "-"});
  ASSERT_EQ(result.ExitCode, 0) << result.StandardError;
  EXPECT_EQ(WithoutComment(result.StandardOutput),
            WithCrLf(".topic Alpha=3\nAlpha\n\n.topic New=6\nNew\n\n.topic Beta=5\nBeta\n"));
}

struct BadInput {
  const char* What;
  std::vector<std::string> Arguments;
  std::string Bytes;
  int ExitCode;
  std::string Error;
};

TEST(ImportProcessTest, BadInputWritesNothing) {
  std::string manyHeadings;
  for (int i = 0; i < 16380; ++i) manyHeadings += "# H" + std::to_string(i) + "\n";
  const BadInput kCases[] = {
      {"not UTF-8",
       {"in.md"},
       "ok\n\ncaf\xE9\n",
       1,
       "kolt-import: in.md: not UTF-8: the byte 0xE9 on line 3 is not part of a UTF-8 character "
       "(name the file's encoding with --input-encoding latin1 or cp437)\n"},
      {"an empty file", {"in.md"}, "", 1, "kolt-import: in.md: no text to make a topic of\n"},
      {"only HTML",
       {"in.md"},
       "<div>\nx\n</div>\n",
       1,
       "kolt-import: in.md: no text to make a topic of\n"},
      {"more topics than an index holds",
       {"in.md"},
       manyHeadings,
       1,
       "kolt-import: in.md: the headings make 16380 topics, but a help file indexes at most "
       "16379 (a lower --heading-level makes fewer)\n"},
      {"a word longer than a line",
       {"in.md"},
       "# T\n\n" + std::string(260, 'x') + "\n",
       1,
       "kolt-import: in.md:3: a word of 260 bytes is longer than a line of a help source (253 "
       "bytes): \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\"\n"},
      {"a wrong option", {"--to", "pdf", "in.md"}, "# T\n", 2, ""},
      {"a bad width", {"--width", "5", "in.md"}, "# T\n", 2, ""},
  };
  for (const BadInput& bad : kCases) {
    TempDir dir;
    WriteFileBytes(dir / "in.md", bad.Bytes);
    std::vector<std::string> arguments = bad.Arguments;
    arguments.insert(arguments.end(), {"-o", "out.txt"});
    ProcessResult result = RunImport(dir.path(), arguments);
    EXPECT_EQ(result.ExitCode, bad.ExitCode) << bad.What;
    if (!bad.Error.empty()) {
      EXPECT_EQ(result.StandardError, bad.Error) << bad.What;
    }
    EXPECT_FALSE(FileExists(dir / "out.txt")) << bad.What;
    EXPECT_EQ(result.StandardOutput, "") << bad.What;
  }
}

TEST(ImportProcessTest, AWrongNumbersFileIsRefusedWithItsLine) {
  const std::pair<std::string, std::string> kCases[] = {
      {"Alpha 3\n", "line 1: a line must be Name=number, the name letters, digits and _"},
      {"# kept\n\nAlpha=65535\n", "line 3: the number must be one from 0 to 65534"},
      {"Alpha=1\n;x\nALPHA = 2\n", "line 3: the name ALPHA is given a number twice"},
  };
  for (const auto& [numbers, why] : kCases) {
    TempDir dir;
    WriteFileBytes(dir / "in.md", "# Alpha\n");
    WriteFileBytes(dir / "numbers", numbers);
    ProcessResult result =
        RunImport(dir.path(), {"--numbers", "numbers", "in.md", "-o", "out.txt"});
    EXPECT_EQ(result.ExitCode, 1) << numbers;
    EXPECT_EQ(result.StandardError, "kolt-import: numbers: " + why + "\n") << numbers;
    EXPECT_FALSE(FileExists(dir / "out.txt")) << numbers;
  }
}

TEST(ImportProcessTest, DeepNestingIsCutWithOneWarning) {
  std::string quotes = "# T\n\n";
  for (int i = 0; i < 50000; ++i) quotes += "> ";
  std::string lists = "# T\n\n";
  for (int i = 0; i < 300; ++i)
    lists += std::string(static_cast<std::size_t>(2 * i), ' ') + "- item\n";
  for (const std::string& markdown : {quotes + "x\n", lists}) {
    TempDir dir;
    WriteFileBytes(dir / "deep.md", markdown);
    ProcessResult result = RunImport(dir.path(), {"deep.md", "-o", "deep.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.StandardError.substr(result.StandardError.find(": warning: ")),
              ": warning: lists and quotes nested deeper than 32 levels are left out\n");
    EXPECT_EQ(RunKolt(dir.path(), {"deep.txt", "deep.hlp"}).ExitCode, 0);
  }
}

// Longer than what the parser reads at a time: a definition at the end
// still makes the first link, and a warning near the end has its line.
TEST(ImportProcessTest, ALongDocumentReadsAsOne) {
  std::string markdown = "# Start\n\nSee [the last][end].\n";
  int line = 3;
  for (int part = 0; part < 2000; ++part) {
    markdown += "\n## Part " + std::to_string(part) + "\n\n";
    for (int word = 0; word < 30; ++word) markdown += "word" + std::to_string(word) + " ";
    markdown += "\n";
    line += 4;
  }
  markdown += "\n## Last\n\n<div>x</div>\n\n[END]: #last\n";
  line += 4;
  ASSERT_GT(markdown.size(), 400U * 1024U);  // more than the 256 KiB the parser reads at a time
  TempDir dir;
  WriteFileBytes(dir / "long.md", markdown);
  ProcessResult result = RunImport(dir.path(), {"long.md", "-o", "-"});
  ASSERT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.StandardOutput.find("\r\nSee {the last:Last}.\r\n"), std::string::npos);
  EXPECT_NE(result.StandardOutput.find(".topic Part_1999=2003\r\n"), std::string::npos);
  EXPECT_EQ(result.StandardError,
            "kolt-import: long.md:" + std::to_string(line) + ": warning: raw HTML is dropped\n");
}

TEST(ImportProcessTest, Latin1AndCp437AreConverted) {
  TempDir dir;
  WriteFileBytes(dir / "in.md", "# T\n\ncaf\xE9 \x82\n");
  ProcessResult latin1 = RunImport(dir.path(), {"--input-encoding", "latin1", "in.md", "-o", "-"});
  EXPECT_EQ(WithoutComment(latin1.StandardOutput),
            WithCrLf(".topic T=3\nT\n\ncaf\xC3\xA9 \xC2\x82\n"));
  ProcessResult cp437 = RunImport(dir.path(), {"--input-encoding=cp437", "in.md", "-o", "-"});
  EXPECT_EQ(WithoutComment(cp437.StandardOutput),
            WithCrLf(".topic T=3\nT\n\ncaf\xCE\x98 \xC3\xA9\n"));
}

TEST(ImportProcessTest, HelpAndVersionFollowTheConventions) {
  TempDir dir;
  ProcessResult help = RunImport(dir.path(), {"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_TRUE(help.StandardOutput.starts_with("Usage: kolt-import "));
  ProcessResult version = RunImport(dir.path(), {"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_NE(version.StandardOutput.find(KOLT_PACKAGE_VERSION), std::string::npos);
  ProcessResult none = RunImport(dir.path(), {});
  EXPECT_EQ(none.ExitCode, 2);
  EXPECT_NE(none.StandardError.find("no Markdown file named"), std::string::npos);
}

}  // namespace
}  // namespace kolt::testing
