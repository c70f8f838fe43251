// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-lsp's help for writing a source, over pipes: the quick fixes that
// replace a name with a suggestion or add it to a topic's header, the
// semantic tokens of a source, and formatting, which must give what the
// kolt-format program gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/lsp_exchange.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt::testing::lsp {
namespace {

using Json = nlohmann::json;

const std::string kUri = "file:///source.txt";

// The result (or error) of one request about a source opened alone.
Json Ask(const std::string& source, std::string_view method, Json params,
         std::string_view encodings = R"(["utf-16"])") {
  params["textDocument"] = {{"uri", kUri}};
  Json open = {{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument",
                  {{"uri", kUri}, {"languageId", "kolt"}, {"version", 1}, {"text", source}}}}}};
  Json request = {{"jsonrpc", "2.0"}, {"id", 2}, {"method", method}, {"params", params}};
  ProcessResult result = RunServer(Frames({InitializeRequest(1, encodings), kInitialized,
                                           open.dump(), request.dump(), kShutdown, kExit}));
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardError, "");
  std::vector<std::string> bodies = Bodies(result.StandardOutput);
  if (bodies.size() != 4) {
    ADD_FAILURE() << "expected 4 bodies, got " << bodies.size();
    return nullptr;
  }
  Json answer = Json::parse(bodies[2]);
  return answer.contains("error") ? answer["error"] : answer["result"];
}

Json Cursor(int line, int character) {
  Json at = {{"line", line}, {"character", character}};
  return {{"range", {{"start", at}, {"end", at}}}, {"context", {{"diagnostics", Json::array()}}}};
}

// An action as "title | line:character-line:character newText", its one edit.
std::string Described(const Json& action) {
  const Json& edit = action["edit"]["changes"][kUri][0];
  const Json& range = edit["range"];
  auto place = [](const Json& position) {
    return std::to_string(position["line"].get<int>()) + ":" +
           std::to_string(position["character"].get<int>());
  };
  return action["title"].get<std::string>() + " | " + place(range["start"]) + "-" +
         place(range["end"]) + " " + edit["newText"].get<std::string>();
}

TEST(AuthoringProcessTest, QuickFixesReplaceWithASuggestionOrAddANameToAHeader) {
  const std::string longName(240, 'L');
  struct Case {
    const char* Name;
    std::string Source;
    int Line, Character;
    std::vector<std::string> Actions;
  };
  const std::vector<Case> cases = {
      {"a misspelt target: the suggestion, a new topic, then the suggested topic's header first",
       ".topic Intro\nSee {Contens}.\n.topic Contents = 40\n",
       1,
       6,
       {"Replace with \"Contents\" | 1:5-1:12 Contents",
        "Create the topic \"Contens\" at the end | 3:0-3:0 .topic Contens\n",
        "Add \"Contens\" to the names of \"Contents\" | 2:20-2:20 , Contens",
        "Add \"Contens\" to the names of \"Intro\" | 0:12-0:12 , Contens"}},
      {"a target after a colon: only the target is replaced",
       ".topic Printing, Print\nSee {how to print:Prnt}.\n",
       1,
       20,
       {"Replace with \"Print\" | 1:18-1:22 Print",
        "Create the topic \"Prnt\" at the end | 2:0-2:0 .topic Prnt\n",
        "Add \"Prnt\" to the names of \"Printing\" | 0:22-0:22 , Prnt"}},
      {"a header that would grow past 253 bytes gets no name",
       ".topic " + longName + "\nSee {Other}.\n",
       1,
       6,
       {"Create the topic \"Other\" at the end | 2:0-2:0 .topic Other\n"}},
      {"a target in other letter case: its defined spelling",
       ".topic Intro\nSee {the start:intro}.\n",
       1,
       17,
       {"Replace with \"Intro\" | 1:15-1:20 Intro"}},
      {"a misspelt keyword",
       ".topc Intro\nText.\n",
       0,
       2,
       {"Replace with \"topic\" | 0:1-0:5 topic"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Json result = Ask(c.Source, "textDocument/codeAction", Cursor(c.Line, c.Character));
    std::vector<std::string> described;
    for (const Json& action : result) {
      EXPECT_EQ(action["kind"], "quickfix");
      EXPECT_EQ(action["diagnostics"].size(), 1u);
      described.push_back(Described(action));
    }
    EXPECT_EQ(described, c.Actions);
  }
}

// A menu of names for a source of many topics holds the suggested ones and
// the first others, at most twenty.
TEST(AuthoringProcessTest, AddingANameOffersAtMostTwentyTopics) {
  std::string source = ".topic Start\nSee {Topic39x}.\n";
  for (int i = 0; i < 40; ++i) source += ".topic Topic" + std::to_string(i) + "\n";
  Json result = Ask(source, "textDocument/codeAction", Cursor(1, 6));
  std::vector<std::string> titles;
  for (const Json& action : result) titles.push_back(action["title"]);
  // Three suggestions, a new topic, then twenty topics' headers.
  ASSERT_EQ(titles.size(), 24u);
  EXPECT_EQ(titles[2], "Replace with \"Topic9\"");
  EXPECT_EQ(titles[4], "Add \"Topic39x\" to the names of \"Topic39\"");
  EXPECT_EQ(titles[6], "Add \"Topic39x\" to the names of \"Topic9\"");
  EXPECT_EQ(titles[7], "Add \"Topic39x\" to the names of \"Start\"");
  EXPECT_EQ(titles[11], "Add \"Topic39x\" to the names of \"Topic4\"");
  EXPECT_EQ(titles[23], "Add \"Topic39x\" to the names of \"Topic17\"");
}

// The legend, then the tokens of a source with every kind: a header's
// keyword, names (declarations) with a number, a mark's shown text and
// target, a mark whose shown text is its target, comment lines; and a
// character beyond U+FFFF before a mark, which counts two in UTF-16.
TEST(AuthoringProcessTest, SemanticTokensOfEveryKind) {
  const std::string source =
      ".topic Intro, Welcome = 12\n"                       // line 0
      "See {the index:Index} and {Missing}.\n"             // line 1
      "; a comment\n"                                      // line 2
      ".topic Index\n"                                     // line 3
      "Back to {Intro}, or \xF0\x9D\x84\x9E {Cascade}.\n"  // line 4
      ";\n";                                               // line 5
  EXPECT_EQ(Ask(source, "textDocument/semanticTokens/full", Json::object()).dump(),
            R"({"data":[0,0,6,0,0,0,7,5,1,1,0,7,7,1,1,0,10,2,2,0,)"  // .topic Intro Welcome 12
            R"(1,5,9,3,0,0,10,5,1,0,0,12,7,1,0,)"                    // the index, Index, Missing
            R"(1,0,11,4,0,)"                                         // ; a comment
            R"(1,0,6,0,0,0,7,5,1,1,)"                                // .topic Index
            R"(1,9,5,1,0,0,15,7,1,0,)"                               // Intro, Cascade
            R"(1,0,1,4,0]})");
  // In UTF-8 the character takes its four bytes.
  Json utf8 = Ask(source, "textDocument/semanticTokens/full", Json::object(), R"(["utf-8"])");
  EXPECT_EQ(utf8["data"][56], 17);
  std::string initialize =
      Bodies(RunServer(Frames({InitializeRequest(1), kShutdown, kExit})).StandardOutput).front();
  EXPECT_EQ(Json::parse(initialize)["result"]["capabilities"]["semanticTokensProvider"].dump(),
            R"({"full":true,"legend":{"tokenModifiers":["declaration"],)"
            R"("tokenTypes":["keyword","type","number","string","comment"]}})");
}

// What kolt-format writes for the source, through the real program.
std::string FormattedByTheProgram(const std::string& source) {
  TempDir dir;
  WriteFileBytes(dir / "s.txt", source);
  ProcessOptions options;
  options.Program = KOLT_FORMAT_BINARY;
  options.Arguments = {"s.txt"};
  options.WorkingDirectory = dir.path();
  ProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
  return result.StandardOutput;
}

// The source with the server's edits applied; positions in UTF-8, so that
// an edit's character is a byte count.
std::string Applied(std::string source, const Json& edits) {
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    auto offset = [&source](const Json& position) {
      std::size_t at = 0;
      for (int line = position["line"].get<int>(); line > 0; --line) {
        at = source.find('\n', at) + 1;
      }
      return at + position["character"].get<std::size_t>();
    };
    std::size_t begin = offset((*edit)["range"]["start"]);
    std::size_t end = offset((*edit)["range"]["end"]);
    source.replace(begin, end - begin, (*edit)["newText"].get<std::string>());
  }
  return source;
}

TEST(AuthoringProcessTest, FormattingGivesWhatKoltFormatWrites) {
  struct Case {
    const char* Name;
    std::string Source;
  };
  const std::vector<Case> cases = {
      {"a paragraph filled, the header tidied, text before and after kept",
       ".topic A\nFirst line stays.\n\n.topic   B ,C\nThe\nquick\nbrown fox.\n\n"
       ".topic D\nLast.\n"},
      {"CR LF line ends and a comment's trailing blanks",
       ".topic A\r\n; note   \r\none\r\ntwo\r\n"},
      {"the project's guide", ReadFileBytes(KOLT_SOURCE_ROOT "/examples/kolt-guide.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string expected = FormattedByTheProgram(c.Source);
    Json edits = Ask(c.Source, "textDocument/formatting",
                     {{"options", {{"tabSize", 8}, {"insertSpaces", true}}}}, R"(["utf-8"])");
    ASSERT_TRUE(edits.is_array()) << edits.dump();
    EXPECT_EQ(Applied(c.Source, edits), expected);
    // Formatted already: nothing to change.
    EXPECT_EQ(Ask(expected, "textDocument/formatting", {{"options", Json::object()}}),
              Json::array());
  }
}

// One edit, of the lines that change only; a source kolt-format refuses is
// refused with its message.
TEST(AuthoringProcessTest, FormattingEditsOnlyTheLinesThatChange) {
  EXPECT_EQ(Ask(".topic A\nKept.\n\n.topic  B\nText.\n", "textDocument/formatting",
                {{"options", Json::object()}})
                .dump(),
            R"([{"newText":".topic B\n","range":{"end":{"character":0,"line":4},)"
            R"("start":{"character":0,"line":3}}}])");
  EXPECT_EQ(Ask(std::string(".topic A\n\0\n", 11), "textDocument/formatting",
                {{"options", Json::object()}})
                .dump(),
            R"({"code":-32803,"message":"not UTF-8 text (byte 10 is no part of a UTF-8 character, )"
            R"(or a NUL): nothing is changed"})");
}

// The source's blocks, the text between blank lines.
std::vector<std::string> Blocks(const std::string& source) {
  std::vector<std::string> blocks;
  std::size_t at = 0;
  for (std::size_t blank; (blank = source.find("\n\n", at)) != std::string::npos; at = blank + 2) {
    blocks.push_back(source.substr(at, blank - at));
  }
  blocks.push_back(source.substr(at));
  return blocks;
}

Json Range(int startLine, int startCharacter, int endLine, int endCharacter) {
  return {{"range",
           {{"start", {{"line", startLine}, {"character", startCharacter}}},
            {"end", {{"line", endLine}, {"character", endCharacter}}}}},
          {"options", {{"tabSize", 8}, {"insertSpaces", true}}}};
}

// A range over one block at a time, from its first line's start to its last
// line's first character, lays out that block as kolt-format lays it out and
// leaves every other as it is; block after block, the whole source
// becomes what kolt-format writes.
TEST(AuthoringProcessTest, RangeFormattingLaysOutTheTouchedBlockAsKoltFormatDoes) {
  const std::string source =
      ".topic   Intro ,Start\nThe first\nparagraph, in\nshort lines.\n\n"
      "; a comment   \n\n"
      "A second one\nthat fills\ntoo.\n\n"
      "  An example, shown unwrapped,\n  stays.\n\n"
      ".topic  Next\nLast\nwords.\n";
  const std::string expected = FormattedByTheProgram(source);
  const std::vector<std::string> want = Blocks(expected);
  ASSERT_EQ(want.size(), Blocks(source).size());
  std::string current = source;
  int line = 0;
  for (std::size_t block = 0; block < want.size(); ++block) {
    SCOPED_TRACE("block " + std::to_string(block));
    std::vector<std::string> before = Blocks(current);
    int last =
        line + static_cast<int>(std::count(before[block].begin(), before[block].end(), '\n'));
    Json edits =
        Ask(current, "textDocument/rangeFormatting", Range(line, 0, last, 1), R"(["utf-8"])");
    ASSERT_TRUE(edits.is_array()) << edits.dump();
    current = Applied(current, edits);
    std::vector<std::string> after = Blocks(current);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t other = 0; other < after.size(); ++other) {
      EXPECT_EQ(after[other], other == block ? want[block] : before[other]) << other;
    }
    line += static_cast<int>(std::count(after[block].begin(), after[block].end(), '\n')) + 2;
  }
  EXPECT_EQ(current, expected);
}

// Which lines a range lays out: every paragraph and header it touches, each
// whole; a selection of whole lines does not touch the line after it.
TEST(AuthoringProcessTest, RangeFormattingLaysOutWhatTheRangeTouches) {
  const std::string source = ".topic  A\none\ntwo\n\nthree\nfour\n.topic  B\nfive\nsix\n";
  struct Case {
    const char* Name;
    Json Range;
    std::string LaidOut;
  };
  const std::vector<Case> cases = {
      {"a cursor in the header", Range(0, 3, 0, 3),
       ".topic A\none\ntwo\n\nthree\nfour\n.topic  B\nfive\nsix\n"},
      {"from the end of the first paragraph into the second", Range(2, 3, 4, 1),
       ".topic  A\none two\n\nthree four\n.topic  B\nfive\nsix\n"},
      {"the second paragraph's lines, selected whole", Range(4, 0, 6, 0),
       ".topic  A\none\ntwo\n\nthree four\n.topic  B\nfive\nsix\n"},
      {"backwards, from the last line to the second header", Range(8, 1, 6, 0),
       ".topic  A\none\ntwo\n\nthree\nfour\n.topic B\nfive six\n"},
      {"the blank line alone", Range(3, 0, 3, 0), source},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Json edits = Ask(source, "textDocument/rangeFormatting", c.Range, R"(["utf-8"])");
    ASSERT_TRUE(edits.is_array()) << edits.dump();
    EXPECT_EQ(Applied(source, edits), c.LaidOut);
  }
  EXPECT_EQ(Ask(std::string(".topic A\n\0\n", 11), "textDocument/rangeFormatting",
                Range(0, 0, 0, 0))["code"],
            -32803);
}

}  // namespace
}  // namespace kolt::testing::lsp
