// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-lsp's rename held to the compiler: a table of new names for one
// topic, each asked of the real kolt-lsp. Where it accepts, the renamed
// source must compile through the real kolt into the same help file with
// the same messages (a help file holds context numbers, not names); where
// it refuses, the plain rename (the header's name and each mark's target
// replaced as written) must break the help file or fail to compile, so
// that no refusal is needless.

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

// CR LF, as kolt reads lines; "Index" is renamed, from its header on line 3.
const std::string kSource =
    ".topic Intro, Welcome = 12\r\n"
    "See {the index:Index} and {Index}.\r\n"
    "\r\n"
    ".topic Index\r\n"
    "Back to {Intro}.\r\n";

struct Compiled {
  int ExitCode;
  std::string Messages;  // what kolt prints
  std::string HelpFile;
};

Compiled Compile(const std::string& source) {
  TempDir dir;
  WriteFileBytes(dir / "S.TXT", source);
  ProcessOptions options;
  options.Arguments = {"s"};
  options.WorkingDirectory = dir.path();
  ProcessResult result = RunProcess(options);
  std::string helpFile = FileExists(dir / "S.HLP") ? ReadFileBytes(dir / "S.HLP") : "";
  return {result.ExitCode, result.StandardOutput, helpFile};
}

// The response to renaming "Index" to the name, in UTF-8 positions.
Json RenameResponse(const std::string& newName) {
  Json open = {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didOpen"},
      {"params",
       {{"textDocument",
         {{"uri", "file:///s.txt"}, {"languageId", "kolt"}, {"version", 1}, {"text", kSource}}}}}};
  Json rename = {{"jsonrpc", "2.0"},
                 {"id", 2},
                 {"method", "textDocument/rename"},
                 {"params",
                  {{"textDocument", {{"uri", "file:///s.txt"}}},
                   {"position", {{"line", 3}, {"character", 8}}},
                   {"newName", newName}}}};
  ProcessResult result =
      RunServer(Frame(InitializeRequest(1, R"(["utf-8"])")) + Frame(kInitialized) +
                Frame(open.dump()) + Frame(rename.dump()) + Frame(kShutdown) + Frame(kExit));
  for (const std::string& body : Bodies(result.StandardOutput)) {
    Json message = Json::parse(body);
    if (message.value("id", 0) == 2) return message;
  }
  ADD_FAILURE() << "no response to the rename";
  return {};
}

std::size_t OffsetOf(const std::string& text, const Json& position) {
  std::size_t offset = 0;
  for (int line = position["line"].get<int>(); line > 0; --line) {
    offset = text.find("\r\n", offset) + 2;
  }
  return offset + position["character"].get<std::size_t>();
}

// The source with the response's edits made, the last first.
std::string Edited(const Json& response) {
  std::vector<Json> edits = response["result"]["changes"]["file:///s.txt"];
  std::sort(edits.begin(), edits.end(), [](const Json& a, const Json& b) {
    return OffsetOf(kSource, a["range"]["start"]) > OffsetOf(kSource, b["range"]["start"]);
  });
  std::string text = kSource;
  for (const Json& edit : edits) {
    std::size_t begin = OffsetOf(kSource, edit["range"]["start"]);
    std::size_t end = OffsetOf(kSource, edit["range"]["end"]);
    text.replace(begin, end - begin, edit["newText"].get<std::string>());
  }
  return text;
}

std::string PlainRename(const std::string& newName) {
  std::string text = kSource;
  auto replace = [&text](const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
  };
  replace(".topic Index", ".topic " + newName);
  replace("{the index:Index}", "{the index:" + newName + "}");
  replace("{Index}", "{Index:" + newName + "}");
  return text;
}

struct Case {
  std::string NewName;
  bool Accepted;
  // For a refusal: whether the plain rename breaks the help file. A name
  // that kolt reads back but that the checker warns about (a TAB) is
  // refused though it would compile the same.
  bool PlainRenameBreaks = true;
};

TEST(RenameProcessTest, AcceptedOnlyWhereTheHelpFileStaysTheSame) {
  const Case cases[] = {
      {"Contents", true},
      {"index", true},  // only the letter case
      {"a_1", true},
      {":", true},  // a mark's target runs from the first ":" to the "}"
      {"{", true},
      {",", true},
      {"=", true},
      {std::string(100, 'N'), true},
      {"}", false},  // "{Index:}}" would end the mark early
      {"a}b", false},
      {"X{", false},
      {"{{", false},
      {"a:b", false},
      {"x.y", false},
      {"a b", false},
      {"", false},
      {"\xC3\xA9", false},
      {"a,b", false},
      {"a=b", false},
      {"Contents;", false},
      {"Intro", false},                // another topic's name
      {"welcome", false},              // in another letter case
      {"Cascade", false},              // predefined: the topic would get another number
      {std::string(180, 'N'), false},  // the marks' line would pass 253 bytes
      {std::string(201, 'N'), false},
      {"\t", false, false},
  };
  Compiled original = Compile(kSource);
  ASSERT_EQ(original.ExitCode, 0) << original.Messages;
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.NewName + "\"");
    Json response = RenameResponse(c.NewName);
    ASSERT_EQ(response.contains("result"), c.Accepted) << response.dump();
    if (c.Accepted) {
      Compiled renamed = Compile(Edited(response));
      EXPECT_EQ(renamed.ExitCode, 0);
      EXPECT_EQ(renamed.Messages, original.Messages);
      EXPECT_TRUE(renamed.HelpFile == original.HelpFile)
          << HexDump(renamed.HelpFile) << "\nwhere kolt made\n"
          << HexDump(original.HelpFile);
      continue;
    }
    EXPECT_EQ(response["error"]["code"], -32803);
    if (c.PlainRenameBreaks) {
      Compiled plain = Compile(PlainRename(c.NewName));
      EXPECT_TRUE(plain.ExitCode != 0 || plain.HelpFile != original.HelpFile ||
                  plain.Messages != original.Messages)
          << "the plain rename compiles into the same help file";
    }
  }
}

}  // namespace
}  // namespace kolt::testing::lsp
