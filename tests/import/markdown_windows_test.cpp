// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// A document read a window at a time gives the source, warnings and errors
// that the document read whole gives, however small the windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/input_encoding.h"
#include "import/import_testing.h"
#include "import/markdown_import.h"

namespace kolt::testing {
namespace {

// Each import is boiled down to one string, and in the comparing tests that string from small
// windows must equal the one from this window. The fixtures are cut at each window size from 1 to
// 64 bytes, the real documents at 200. One test instead checks the links themselves, because two
// imports that were wrong in the same way would still be equal. The value is 2 to the power of 30
// bytes, far more than a fixture holds, so nothing is cut in the baseline.
constexpr std::size_t kWhole = std::size_t{1} << 30;

std::string Described(const ImportResult& result) {
  std::string text = result.Source;
  for (const ImportMessage& warning : result.Warnings) {
    text += warning.File + ":" + std::to_string(warning.Line) + ": " + warning.Text + "\n";
  }
  // The source is kept in front of the error, so a failing import must agree in what it had
  // written as well as in its message.
  if (result.Error) {
    text += "error " + result.Error->File + ":" + std::to_string(result.Error->Line) + ": " +
            result.Error->Text + "\n";
  }
  return text;
}

// Starts from default options on each call, so the window size is the only thing that can differ
// between two results for the same files.
std::string ImportedIn(const std::vector<MarkdownFile>& files, std::size_t windowBytes) {
  ImportOptions options;
  options.WindowBytes = windowBytes;
  return Described(ImportMarkdown(files, options));
}

// Each fixture puts something that reaches across topics where a window of
// a few bytes ends.
struct Fixture {
  // Printed when the fixture fails, to say which case it was.
  const char* What;
  const char* Markdown;
};

// The first entry is also read by index in the test of the late definition, which expects that
// entry's text and links, so it has to stay first.
const Fixture kFixtures[] = {
    {"definitions after the links that use them, and before",
     "# A\n\n[to b][b] and [to c][C]\n\n# B\n\n[c]: https://c.example/a&amp;b(x)\n\n# C\n\n"
     "[back][b]\n\n[b]: #c \"title\"\n"},
    {"a definition in the text of headings",
     "# See [the guide][s]\n\n[up](#see-the-guide)\n\n# B\n\n## Also [s]\n\n[s]: /guide\n\n"
     "# C\n\n[down](#also-s) [down](#also-the-guide)\n"},
    {"the first of two definitions of a label counts",
     "# A\n\n[x][l]\n\n[l]: https://first.example\n\n# B\n\n[L]: https://second.example\n"},
    {"definitions inside a quote and a list", "# A\n\n[q] [i]\n\n# B\n\n> [q]: /q\n\n- [i]: /i\n"},
    {"a fence that holds a heading and a definition",
     "# A\n\n```\n# not a topic\n[f]: /f\n```\n\n[f]\n\n# B\n\nx\n"},
    {"a kolt comment and anchors before headings",
     "# A\n\n[to b](#kb) [to x](#x)\n\n<!-- kolt: {#Kb=40} -->\n# B\n\n<a id=\"x\"></a>\n\n"
     "# C\n\n<a name=\"y\"></a> text\n\n# D\n\n[y](#y)\n"},
    {"the text before the first heading, and setext headings",
     "Before.\n\nMore before.\n\nTitle\n=====\n\nx\n\nNext\n----\n\n[t](#title)\n"},
    {"kolt-export's contents", "# Book\n\n- [A](#a)\n- [B](#b)\n\n# A\n\nx\n\n# B\n\ny\n"},
    {"names and slugs taken across topics",
     "# Same\n\n## Sub\n\n# Same\n\n## Sub\n\n[s](#sub-1)\n"},
    {"lines ended by CR alone and by CR LF", "# A\r\rx [b]\r\r# B\r\n\r\n[b]: /b\r\n\r\n<div>\r\n"},
    {"raw HTML and a word too long in a later topic",
     "# A\n\nx\n\n# B\n\n<div>\n\n# C\n\n"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "x"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "x"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"},
};

TEST(MarkdownWindowsTest, EveryFixtureInWindowsOfAnySizeGivesWhatTheWholeGives) {
  for (const Fixture& fixture : kFixtures) {
    // The second file links to the first by its name, so the comparison also covers a link between
    // files.
    std::vector<MarkdownFile> files{{"doc.md", fixture.Markdown},
                                    {"other.md", "# O\n\n[a](doc.md)\n"}};
    std::string whole = ImportedIn(files, kWhole);
    // At size 1 a window can end after any byte; the larger sizes move the ends to other places.
    // The assertion leaves the test at the first difference, so the size it names is the smallest
    // that fails for that fixture.
    for (std::size_t window = 1; window <= 64; ++window) {
      ASSERT_EQ(ImportedIn(files, window), whole) << fixture.What << ", windows of " << window;
    }
  }
}

// Label b is defined as #c, the heading C, so its link becomes {to b:C}. Label C finds [c]
// although the case differs; that target is a web address, so it is written out after the text,
// with &amp; turned into &.
TEST(MarkdownWindowsTest, ADefinitionAfterItsLinkInALaterWindowStillCounts) {
  std::vector<MarkdownFile> files{{"doc.md", kFixtures[0].Markdown}};
  std::string source = ImportedIn(files, 1);
  EXPECT_NE(source.find("{to b:C} and to c (https://c.example/a&b(x))"), std::string::npos)
      << source;
  // This link stands in topic C itself, still ahead of the definition it needs.
  EXPECT_NE(source.find("{back:C}"), std::string::npos) << source;
}

TEST(MarkdownWindowsTest, RealDocumentsInSmallWindowsGiveWhatTheWholeGives) {
  // A folder that can't be opened gives an empty list, so on a machine without it the project's
  // own documents still carry the test.
  std::vector<std::string> documents = MarkdownFilesUnder("/usr/share/doc");
  for (const std::string& document : MarkdownFilesUnder(std::string(KOLT_SOURCE_ROOT) + "/docs")) {
    documents.push_back(document);
  }
  ASSERT_FALSE(documents.empty());
  for (const std::string& document : documents) {
    auto text = DecodeInput(ReadFileBytes(document), InputEncoding::kUtf8, "--input-encoding");
    // A document that doesn't decode as UTF-8 has no text to import, so it is passed over and not
    // counted as a failure.
    if (!text) continue;
    std::vector<MarkdownFile> files{{"doc.md", text.Value()}};
    std::string whole = ImportedIn(files, kWhole);
    EXPECT_EQ(ImportedIn(files, 200), whole) << document;
  }
}

}  // namespace
}  // namespace kolt::testing
