// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The Markdown and text exports against real readers of them: cmark's
// rendering of the Markdown has the blocks and links of the site, and the
// text has the lines that kolt-view shows at the same width.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "export/export_testing.h"
#include "viewer/tmux_pane.h"
#include "viewer/viewer_fixture.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::TempDir;

// The paragraphs and preformatted blocks of a rendered page in order, each
// with the links in it: "p #topic-20 #topic-30", "pre".
std::vector<std::string> BlocksWithLinks(const std::string& html) {
  // The scan is by pattern, not by an HTML parser, so it fits the two tags it names: a block with
  // an attribute other than class is not seen, and links outside p and pre do not count.
  std::vector<std::string> blocks;
  // Group 1 is the tag, 2 its class, 3 the inside. The \1 makes a pre end at its own closing tag,
  // and [\s\S] is there because a dot would stop at the first line break of a preformatted block.
  std::regex block(R"re(<(p|pre)(?: class="([^"]*)")?>([\s\S]*?)</\1>)re");
  std::regex link(R"re(<a href="([^"]*)")re");
  for (std::sregex_iterator it(html.begin(), html.end(), block), end; it != end; ++it) {
    std::string inside = it->str(3);
    // cmark wraps an anchor that stands on a line of its own in a paragraph, as in <p><a
    // id="topic-1"></a></p>. Such a block, and a paragraph of class "numbers", is left out so that
    // the two lists can be equal.
    if (it->str(2) == "numbers" || inside.starts_with("<a id=")) continue;
    std::string shown = it->str(1);
    for (std::sregex_iterator l(inside.begin(), inside.end(), link), lend; l != lend; ++l) {
      shown += " " + l->str(1);
    }
    blocks.push_back(shown);
  }
  return blocks;
}

TEST(DocumentExportTest, CmarkShowsTheMarkdownWithTheSameBlocksAndLinksAsTheSite) {
  std::string cmark = testing::FindOnPath("cmark");
  if (cmark.empty()) GTEST_SKIP() << "cmark is not installed";
  for (const char* name : {"inkpad", "kolt-guide"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    std::string source =
        testing::ReadFileBytes(std::string(KOLT_SOURCE_ROOT) + "/examples/" + name + ".txt");
    testing::CompileHelp(dir, name, source);
    std::string helpFile = std::string(name) + ".hlp";
    ASSERT_EQ(
        testing::RunExport(dir.path(), {helpFile, "--to", "markdown", "-o", "help.md"}).ExitCode,
        0);
    ASSERT_EQ(
        testing::RunExport(dir.path(), {helpFile, "--to", "html", "--single-page", "-o", "site"})
            .ExitCode,
        0);
    // cmark leaves raw HTML out of its output unless it gets --unsafe, and then the anchors looked
    // for below would be missing.
    ProcessOptions render;
    render.Program = cmark;
    // The anchors and the preformatted blocks that hold links are HTML.
    render.Arguments = {"--unsafe", dir / "help.md"};
    ProcessResult rendered = testing::RunProcess(render);
    ASSERT_EQ(rendered.ExitCode, 0) << rendered.StandardError;
    std::vector<std::string> fromMarkdown = BlocksWithLinks(rendered.StandardOutput);
    std::vector<std::string> fromSite =
        BlocksWithLinks(testing::ReadFileBytes(dir / "site/index.html"));
    // Two empty lists would be equal as well, so the site must first show that the patterns found
    // something.
    EXPECT_GT(fromSite.size(), 10u);
    EXPECT_EQ(fromMarkdown, fromSite);
    // Every section has the anchor that the links lead to.
    for (const std::string& block : fromSite) {
      // In "p #topic-20 #topic-30" the first match is at 1 and the next blank at 11, so the anchor
      // is the 11 - 1 - 2 = 8 characters "topic-20". After the last link no blank follows, and
      // substr cuts the huge length down to the end of the block.
      for (std::size_t at = block.find(" #"); at != std::string::npos;
           at = block.find(" #", at + 1)) {
        std::string anchor = block.substr(at + 2, block.find(' ', at + 1) - at - 2);
        EXPECT_NE(rendered.StandardOutput.find("<a id=\"" + anchor + "\"></a>"), std::string::npos)
            << anchor;
      }
    }
  }
}

TEST(DocumentExportTest, MarkdownEscapesWhatWouldBeMarkupAndFencesUnwrappedText) {
  TempDir dir;
  testing::CompileHelp(dir, "marks",
                       ".topic A=1\r\n# not a heading, *not* emphasis, [no] link_here\r\n"
                       "\r\n  ```code``` stays\r\n");
  ProcessResult exported =
      testing::RunExport(dir.path(), {"marks.hlp", "--to", "markdown", "-o", "-"});
  // The first line of the topic serves three times: in the list of topics, as the heading and as
  // the paragraph, which keeps a blank at its end. The fence has four backticks, one more than the
  // run of three in the text.
  EXPECT_EQ(exported.StandardOutput,
            "# marks\\.hlp\n\n"
            "- [\\# not a heading, \\*not\\* emphasis, \\[no\\] link\\_here](#topic-1)\n\n"
            "<a id=\"topic-1\"></a>\n\n"
            "## \\# not a heading, \\*not\\* emphasis, \\[no\\] link\\_here\n\n"
            "\\# not a heading, \\*not\\* emphasis, \\[no\\] link\\_here \n\n"
            "````text\n  ```code``` stays\n````\n\n");
}

// The lines of the text export's first topic, without the lines of marks.
std::vector<std::string> FirstTopicLines(const std::string& text) {
  std::vector<std::string> lines;
  // What stands before the first blank line is no part of the topic. If no cross-references
  // follow, end is npos and the body runs to the end of the text.
  std::size_t start = text.find("\n\n") + 2;
  std::size_t end = text.find("\n\nCross-references:", start);
  std::string body = text.substr(start, end - start);
  // A line of marks has at least one ^ or ? and otherwise blanks. An empty line does not match, so
  // the blank lines of the topic stay and the count of rows stays right.
  std::regex marks("^[ ^?]*[\\^?][ ^?]*$");
  std::size_t at = 0;
  // The last line needs no line break: for "a\nb" the starts are 0 and 2, then 4 is past the size
  // of 3 and ends the loop.
  while (at <= body.size()) {
    std::size_t next = body.find('\n', at);
    if (next == std::string::npos) next = body.size();
    std::string line = body.substr(at, next - at);
    if (!std::regex_match(line, marks)) lines.push_back(line);
    at = next + 1;
  }
  return lines;
}

TEST(DocumentExportTest, TheTextHasTheLinesTheViewerShowsAtTheSameWidth) {
  std::string tmux = testing::FindOnPath("tmux");
  if (tmux.empty()) GTEST_SKIP() << "tmux is not installed";
  for (int width : {80, 41}) {
    SCOPED_TRACE(width);
    TempDir dir;
    std::string fixture = testing::CompileViewerFixture(dir);
    ProcessResult exported = testing::RunExport(
        dir.path(), {fixture, "--to", "text", "-o", "-", "--width", std::to_string(width)});
    ASSERT_EQ(exported.ExitCode, 0) << exported.StandardError;
    std::vector<std::string> lines = FirstTopicLines(exported.StandardOutput);
    // This also guards the call of front() below, which needs a line to be there.
    ASSERT_GT(lines.size(), 3u);
    testing::TmuxPane pane(tmux, dir, {"env", "TERM=screen", "LC_ALL=C", KOLT_VIEW_BINARY, fixture},
                           width, 24);
    ASSERT_TRUE(pane.WaitForText(lines.front(), true));
    std::vector<std::string> screen = pane.Screen();
    // The topic must fit on the screen: with more lines than the pane gives back, the end of this
    // range would lie past the vector.
    EXPECT_EQ(std::vector<std::string>(screen.begin(),
                                       screen.begin() + static_cast<std::ptrdiff_t>(lines.size())),
              lines);
    pane.SendKeys({"q"});
  }
}

}  // namespace
}  // namespace kolt
