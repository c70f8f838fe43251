// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-lsp's answers about a help source, over pipes: each request after
// the source is opened, with the exact response. The fixture has a counted,
// an explicit and a predefined name, a mark with a target after ":", one
// whose shown text is its target, an undefined target, a name defined again
// in another letter case, and a character beyond U+FFFF before a mark, so
// that the two position encodings differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "lsp/lsp_exchange.h"

namespace kolt::testing::lsp {
namespace {

using Json = nlohmann::json;

const std::string kUri = "file:///guide.txt";
const std::string kSource =
    ".topic Intro, Welcome = 12\n"                       // line 0
    "See {the index:Index} and {Missing}.\n"             // line 1
    "\n"                                                 // line 2
    ".topic Index\n"                                     // line 3
    "Back to {Intro}, or \xF0\x9D\x84\x9E {Cascade}.\n"  // line 4
    ".topic Cascade\n"                                   // line 5
    "Windows side by side.\n"                            // line 6
    ".topic WELCOME\n";                                  // line 7

std::string Request(int id, std::string_view method, Json params) {
  return Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}
      .dump();
}

std::string Notify(std::string_view method, Json params) {
  return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump();
}

std::string Open(const std::string& uri, const std::string& text, int version = 1) {
  return Notify("textDocument/didOpen",
                {{"textDocument",
                  {{"uri", uri}, {"languageId", "kolt"}, {"version", version}, {"text", text}}}});
}

// The position of a byte offset of `text`, counted in bytes as the session
// asks for UTF-8.
Json PositionIn(const std::string& text, std::size_t offset) {
  std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  lineStart = offset == 0 || lineStart == std::string::npos ? 0 : lineStart + 1;
  auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
  return Json{{"line", line}, {"character", offset - lineStart}};
}

// One edit of the document being followed: the didChange that replaces
// [begin, end) of `text` by `inserted`, then the edited text opened afresh
// as a document of its own, whose diagnostics the followed ones must equal.
void EditAndOpenAfresh(std::vector<std::string>& messages, std::vector<std::string>& texts,
                       const std::string& uri, int version, std::string& text, std::size_t begin,
                       std::size_t end, const std::string& inserted) {
  Json range = {{"start", PositionIn(text, begin)}, {"end", PositionIn(text, end)}};
  messages.push_back(Notify("textDocument/didChange",
                            {{"textDocument", {{"uri", uri}, {"version", version}}},
                             {"contentChanges", {{{"range", range}, {"text", inserted}}}}}));
  text.replace(begin, end - begin, inserted);
  texts.push_back(text);
  messages.push_back(Open("file:///fresh" + std::to_string(version) + ".txt", text));
}

Json At(int line, int character) {
  return {{"textDocument", {{"uri", kUri}}},
          {"position", {{"line", line}, {"character", character}}}};
}

// The quick fix that adds "Missing" to the names of a topic of the fixture.
std::string AddedTo(std::string_view topic, int line, int character) {
  std::string at =
      R"({"character":)" + std::to_string(character) + R"(,"line":)" + std::to_string(line) + "}";
  return R"j({"diagnostics":[{"code":"undefined-reference","message":"Topic referenced but not defined: \"Missing\"",)j"
         R"("range":{"end":{"character":35,"line":1},"start":{"character":26,"line":1}},"severity":2,"source":"kolt"}],)"
         R"("edit":{"changes":{"file:///guide.txt":[{"newText":", Missing","range":{"end":)" +
         at + R"(,"start":)" + at +
         R"(}}]}},"kind":"quickfix","title":"Add \"Missing\" to the names of \")" +
         std::string(topic) + R"(\""})";
}

// The bodies that come back after initialize's result, for these messages
// sent after the fixture is opened (its diagnostics are the first body).
std::vector<std::string> Session(const std::vector<std::string>& messages,
                                 std::string_view encodings = R"(["utf-16"])",
                                 std::optional<std::size_t> writeSize = std::nullopt) {
  std::string input =
      Frame(InitializeRequest(1, encodings)) + Frame(kInitialized) + Frame(Open(kUri, kSource));
  for (const std::string& message : messages) input += Frame(message);
  input += Frame(kShutdown) + Frame(kExit);
  // Each session in reads of a size of its own, so that the cases between
  // them reach the server at once, a byte at a time and in reads around
  // 4 KiB.
  constexpr std::size_t kPieces[] = {std::string_view::npos, 1, 7, 4095, 4097};
  ProcessResult result =
      RunServer(input, InPieces(writeSize.value_or(kPieces[input.size() % std::size(kPieces)])));
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardError, "");
  std::vector<std::string> bodies = Bodies(result.StandardOutput);
  EXPECT_GE(bodies.size(), 3u);
  if (bodies.size() < 3) return {};
  EXPECT_EQ(bodies.back(), kShutdownResult);
  return {bodies.begin() + 1, bodies.end() - 1};
}

// The response to one request about the fixture.
std::string Answer(std::string_view method, Json params) {
  std::vector<std::string> bodies = Session({Request(2, method, std::move(params))});
  return bodies.size() == 2 ? bodies[1] : "";
}

TEST(FeaturesProcessTest, DiagnosticsAtTheirPlacesWithCodesAndRelatedInformation) {
  const std::string expected =
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)"
      R"({"code":"undefined-reference","message":"Topic referenced but not defined: \"Missing\"",)"
      R"("range":{"end":{"character":35,"line":1},"start":{"character":26,"line":1}},"severity":2,"source":"kolt"},)"
      R"({"code":"redefinition","message":"Redefinition of Welcome",)"
      R"("range":{"end":{"character":14,"line":7},"start":{"character":7,"line":7}},)"
      R"("relatedInformation":[{"location":{"range":{"end":{"character":21,"line":0},"start":{"character":14,"line":0}},"uri":"file:///guide.txt"},)"
      R"("message":"\"Welcome\" is first defined here"}],"severity":1,"source":"kolt"}],)"
      R"("uri":"file:///guide.txt","version":1}})";
  std::vector<std::string> bodies = Session({});
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], expected);
}

// One change inside a line (the undefined target mended), then the whole
// text replaced: each gives the diagnostics of the text as it now is.
TEST(FeaturesProcessTest, IncrementalAndFullChangesGiveFreshDiagnostics) {
  Json mend = {
      {"textDocument", {{"uri", kUri}, {"version", 2}}},
      {"contentChanges",
       {{{"range",
          {{"start", {{"line", 1}, {"character", 27}}}, {"end", {{"line", 1}, {"character", 34}}}}},
         {"text", "Cascade"}},
        {{"range",
          {{"start", {{"line", 7}, {"character", 0}}}, {"end", {{"line", 8}, {"character", 0}}}}},
         {"text", ""}}}}};
  Json replace = {{"textDocument", {{"uri", kUri}, {"version", 3}}},
                  {"contentChanges", {{{"text", ".topic A\n\xF0\x9D\x84\x9E {B}\n"}}}}};
  std::vector<std::string> bodies =
      Session({Notify("textDocument/didChange", mend), Notify("textDocument/didChange", replace)});
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(
      bodies[1],
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[],"uri":"file:///guide.txt","version":2}})");
  EXPECT_EQ(
      bodies[2],
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)"
      R"({"code":"undefined-reference","message":"Topic referenced but not defined: \"B\"",)"
      R"("range":{"end":{"character":6,"line":1},"start":{"character":3,"line":1}},"severity":2,"source":"kolt"}],)"
      R"("uri":"file:///guide.txt","version":3}})");
}

// The diagnostics after each of many random edits, sent as incremental
// changes, are those of the edited text opened afresh: the server follows
// most edits inside a line without reading the source again, and must come
// to the same diagnostics as it does reading it whole.
TEST(FeaturesProcessTest, DiagnosticsAfterRandomEditsAreThoseOfTheTextOpenedAfresh) {
  const std::string edited = "file:///edited.txt";
  std::string text;
  for (int topic = 0; topic < 6; ++topic) {
    text += ".topic T" + std::to_string(topic) + "\nPlain words of text, then {a mark:T" +
            std::to_string((topic + 1) % 7) + "} and more words.\n  An indented line.\n\n";
  }
  const std::string pieces[] = {"x", "yz", " ", "", "{", "}", ":", "T9", "\n", "."};
  std::mt19937 random(11);
  std::vector<std::string> messages = {Open(edited, text)};
  std::vector<std::string> texts;
  for (int version = 2; version < 62; ++version) {
    // A place on a line, as line and byte (the session is in UTF-8).
    std::size_t begin = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    std::size_t end =
        std::min(text.size(), begin + std::uniform_int_distribution<std::size_t>(0, 2)(random));
    bool plain = std::uniform_int_distribution<int>(0, 3)(random) > 0;
    const std::string& inserted =
        pieces[std::uniform_int_distribution<std::size_t>(0, plain ? 3 : 9)(random)];
    EditAndOpenAfresh(messages, texts, edited, version, text, begin, end, inserted);
  }
  std::vector<std::string> bodies = Session(messages, R"(["utf-8"])");
  // The fixture's and the first opening's diagnostics, then two for each edit.
  ASSERT_EQ(bodies.size(), 2 + 2 * texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    Json followed = Json::parse(bodies[2 + 2 * i])["params"];
    Json fresh = Json::parse(bodies[3 + 2 * i])["params"];
    EXPECT_EQ(followed["version"], i + 2);
    EXPECT_EQ(followed["diagnostics"], fresh["diagnostics"]);
  }
}

// The same for edits of the structure of a longer source, where the server
// reads again only the topics an edit reaches: line ends typed and taken
// away, whole lines deleted, headers written and broken, letters in names
// and targets, and each of them undone now and then.
TEST(FeaturesProcessTest, DiagnosticsAfterStructuralEditsAreThoseOfTheTextOpenedAfresh) {
  const std::string edited = "file:///structure.txt";
  std::string text = ".topic Start\nThe first topic.\n\n";
  for (int topic = 0; topic < 30; ++topic) {
    std::string n = std::to_string(topic);
    text += ".topic T" + n + ", Also" + n + (topic % 6 == 2 ? " = 40" : "") + "\n" +
            "Plain words of text, then {a mark:T" + std::to_string((topic + 1) % 33) +
            "} and {also" + std::to_string(topic / 2) + "}.\n  An indented line.\n\n";
    // Suggested for the letters of a name written with a separator.
    if (topic % 2 == 1) text += "See {T_" + std::to_string(topic + 2) + "}.\n\n";
  }
  text += ".topic Last\nThe end.\n";
  const std::string pieces[] = {"\n", "", ".topic New\n", "x", "T3", "{T5}", "=", "}", "_"};
  std::mt19937 random(17);
  std::vector<std::string> messages = {Open(edited, text)};
  std::vector<std::string> texts;
  std::optional<std::tuple<std::size_t, std::size_t, std::string>> undo;
  for (int version = 2; version < 82; ++version) {
    std::size_t begin = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
    std::size_t end = begin;
    std::string inserted;
    int kind = std::uniform_int_distribution<int>(0, 3)(random);
    if (undo && version % 4 == 0) {
      std::tie(begin, end, inserted) = *undo;
      undo.reset();
    } else if (kind == 0) {  // a whole line, or two, deleted
      begin = text.rfind('\n', begin);
      begin = begin == std::string::npos ? 0 : begin + 1;
      end = text.find('\n', begin);
      if (random() % 2 && end != std::string::npos) end = text.find('\n', end + 1);
      end = end == std::string::npos ? text.size() : end + 1;
    } else if (kind == 1) {  // in a header
      begin = text.find("\n.topic", begin);
      if (begin == std::string::npos) begin = 0;
      begin += std::uniform_int_distribution<std::size_t>(1, 12)(random);
      end = std::min(text.size(), begin + random() % 2);
      inserted = pieces[std::uniform_int_distribution<std::size_t>(3, 8)(random)];
    } else {
      end = std::min(text.size(), begin + std::uniform_int_distribution<std::size_t>(0, 2)(random));
      inserted = pieces[std::uniform_int_distribution<std::size_t>(0, 8)(random)];
    }
    begin = std::min(begin, text.size());
    end = std::max(begin, std::min(end, text.size()));
    undo = {begin, begin + inserted.size(), text.substr(begin, end - begin)};
    EditAndOpenAfresh(messages, texts, edited, version, text, begin, end, inserted);
  }
  // Sent whole: a byte at a time, its 400 KB would wait on the server
  // hundreds of thousands of times, beyond the time a loaded machine allows.
  std::vector<std::string> bodies = Session(messages, R"(["utf-8"])", std::string_view::npos);
  ASSERT_EQ(bodies.size(), 2 + 2 * texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    Json followed = Json::parse(bodies[2 + 2 * i])["params"];
    // The related places name the document they are in.
    std::string fresh = Json::parse(bodies[3 + 2 * i])["params"]["diagnostics"].dump();
    const std::string freshUri = "file:///fresh" + std::to_string(i + 2) + ".txt";
    for (std::size_t at = fresh.find(freshUri); at != std::string::npos;
         at = fresh.find(freshUri, at)) {
      fresh.replace(at, freshUri.size(), edited);
    }
    EXPECT_EQ(followed["version"], i + 2);
    EXPECT_EQ(followed["diagnostics"].dump(), fresh);
  }
}

// A misspelt target: the names probably meant follow the message.
TEST(FeaturesProcessTest, AnUndefinedTargetNamesWhatWasProbablyMeant) {
  Json replace = {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                  {"contentChanges", {{{"text", ".topic Index\n{Indx}\n"}}}}};
  std::vector<std::string> bodies = Session({Notify("textDocument/didChange", replace)});
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(
      bodies[1],
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)"
      R"({"code":"undefined-reference",)"
      R"x("message":"Topic referenced but not defined: \"Indx\" (did you mean \"Index\"?)",)x"
      R"("range":{"end":{"character":6,"line":1},"start":{"character":0,"line":1}},)"
      R"("severity":2,"source":"kolt"}],)"
      R"("uri":"file:///guide.txt","version":2}})");
}

// The mark after "𝄞" is at character 23 in UTF-16 code units and at 25 in
// UTF-8 bytes, once the client offers UTF-8.
TEST(FeaturesProcessTest, PositionsInTheNegotiatedEncoding) {
  std::string utf16 = Answer("textDocument/definition", At(4, 25));
  EXPECT_EQ(
      utf16,
      R"({"id":2,"jsonrpc":"2.0","result":{"range":{"end":{"character":14,"line":5},"start":{"character":7,"line":5}},"uri":"file:///guide.txt"}})");
  std::vector<std::string> utf8 =
      Session({Request(2, "textDocument/definition", At(4, 27))}, R"(["utf-8","utf-16"])");
  ASSERT_EQ(utf8.size(), 2u);
  EXPECT_EQ(utf8[1], utf16);
  EXPECT_NE(utf8[0].find(R"("character":26)"), std::string::npos) << utf8[0];
}

struct Case {
  const char* Name;
  const char* Method;
  Json Params;
  std::string Result;  // the response's result member, or its error
};

std::vector<Case> Cases() {
  Json withDeclaration = At(0, 9);
  withDeclaration["context"] = {{"includeDeclaration", true}};
  Json withoutDeclaration = At(3, 8);
  withoutDeclaration["context"] = {{"includeDeclaration", false}};
  auto rename = [](int line, int character, std::string newName) {
    Json params = At(line, character);
    params["newName"] = std::move(newName);
    return params;
  };
  auto actions = [](int line, int character, int endLine, int endCharacter) {
    return Json{{"textDocument", {{"uri", kUri}}},
                {"range",
                 {{"start", {{"line", line}, {"character", character}}},
                  {"end", {{"line", endLine}, {"character", endCharacter}}}}},
                {"context", {{"diagnostics", Json::array()}}}};
  };
  return {
      {"DefinitionOfAMarkWithATarget", "textDocument/definition", At(1, 17),
       R"("result":{"range":{"end":{"character":12,"line":3},"start":{"character":7,"line":3}},"uri":"file:///guide.txt"})"},
      {"DefinitionOfAMarkWhoseTextIsTheTarget", "textDocument/definition", At(4, 10),
       R"("result":{"range":{"end":{"character":12,"line":0},"start":{"character":7,"line":0}},"uri":"file:///guide.txt"})"},
      {"DefinitionOfANameDefinedAgainIsTheFirst", "textDocument/definition", At(7, 9),
       R"("result":{"range":{"end":{"character":21,"line":0},"start":{"character":14,"line":0}},"uri":"file:///guide.txt"})"},
      {"DefinitionOfAnUndefinedTarget", "textDocument/definition", At(1, 28), R"("result":null)"},
      {"DefinitionOfPlainText", "textDocument/definition", At(6, 3), R"("result":null)"},
      {"ReferencesWithTheDeclaration", "textDocument/references", withDeclaration,
       R"("result":[{"range":{"end":{"character":12,"line":0},"start":{"character":7,"line":0}},"uri":"file:///guide.txt"},)"
       R"({"range":{"end":{"character":14,"line":4},"start":{"character":9,"line":4}},"uri":"file:///guide.txt"}])"},
      {"ReferencesWithoutTheDeclaration", "textDocument/references", withoutDeclaration,
       R"("result":[{"range":{"end":{"character":20,"line":1},"start":{"character":15,"line":1}},"uri":"file:///guide.txt"}])"},
      {"HoverOfACountedName", "textDocument/hover", At(4, 11),
       R"j("result":{"contents":{"kind":"plaintext","value":"Intro: context number 3 (0x0003), counted\n\nSee {the index:Index} and {Missing}."},)j"
       R"("range":{"end":{"character":15,"line":4},"start":{"character":8,"line":4}}})"},
      {"HoverOfAnExplicitName", "textDocument/hover", At(0, 16),
       R"j("result":{"contents":{"kind":"plaintext","value":"Welcome: context number 12 (0x000C), explicit\n\nSee {the index:Index} and {Missing}."},)j"
       R"("range":{"end":{"character":21,"line":0},"start":{"character":14,"line":0}}})"},
      {"HoverOfAPredefinedName", "textDocument/hover", At(4, 25),
       R"j("result":{"contents":{"kind":"plaintext","value":"Cascade: context number 65313 (0xFF21), predefined\n\nWindows side by side."},)j"
       R"("range":{"end":{"character":32,"line":4},"start":{"character":23,"line":4}}})"},
      {"HoverOfAnUndefinedTarget", "textDocument/hover", At(1, 30), R"("result":null)"},
      {"CompletionAfterTheBrace", "textDocument/completion", At(1, 27),
       R"("result":{"isIncomplete":false,"items":[)"
       R"j({"detail":"context number 3 (0x0003)","kind":18,"label":"Intro","textEdit":{"newText":"Intro","range":{"end":{"character":27,"line":1},"start":{"character":27,"line":1}}}},)j"
       R"j({"detail":"context number 12 (0x000C)","kind":18,"label":"Welcome","textEdit":{"newText":"Welcome","range":{"end":{"character":27,"line":1},"start":{"character":27,"line":1}}}},)j"
       R"j({"detail":"context number 13 (0x000D)","kind":18,"label":"Index","textEdit":{"newText":"Index","range":{"end":{"character":27,"line":1},"start":{"character":27,"line":1}}}},)j"
       R"j({"detail":"context number 65313 (0xFF21)","kind":18,"label":"Cascade","textEdit":{"newText":"Cascade","range":{"end":{"character":27,"line":1},"start":{"character":27,"line":1}}}}]})j"},
      {"CompletionAfterTheColonReplacesWhatIsTyped", "textDocument/completion", At(1, 17),
       R"("result":{"isIncomplete":false,"items":[)"
       R"j({"detail":"context number 3 (0x0003)","kind":18,"label":"Intro","textEdit":{"newText":"Intro","range":{"end":{"character":17,"line":1},"start":{"character":15,"line":1}}}},)j"
       R"j({"detail":"context number 12 (0x000C)","kind":18,"label":"Welcome","textEdit":{"newText":"Welcome","range":{"end":{"character":17,"line":1},"start":{"character":15,"line":1}}}},)j"
       R"j({"detail":"context number 13 (0x000D)","kind":18,"label":"Index","textEdit":{"newText":"Index","range":{"end":{"character":17,"line":1},"start":{"character":15,"line":1}}}},)j"
       R"j({"detail":"context number 65313 (0xFF21)","kind":18,"label":"Cascade","textEdit":{"newText":"Cascade","range":{"end":{"character":17,"line":1},"start":{"character":15,"line":1}}}}]})j"},
      {"NoCompletionOutsideAMark", "textDocument/completion", At(1, 24), R"("result":null)"},
      {"NoCompletionInAHeader", "textDocument/completion", At(3, 9), R"("result":null)"},
      {"RenameOfATopicAndItsMarks", "textDocument/rename", rename(0, 8, "Start"),
       R"("result":{"changes":{"file:///guide.txt":[)"
       R"({"newText":"Start","range":{"end":{"character":12,"line":0},"start":{"character":7,"line":0}}},)"
       R"({"newText":":Start","range":{"end":{"character":14,"line":4},"start":{"character":14,"line":4}}}]}})"},
      {"RenameFromAMarkWithATarget", "textDocument/rename", rename(1, 16, "Contents"),
       R"("result":{"changes":{"file:///guide.txt":[)"
       R"({"newText":"Contents","range":{"end":{"character":12,"line":3},"start":{"character":7,"line":3}}},)"
       R"({"newText":"Contents","range":{"end":{"character":20,"line":1},"start":{"character":15,"line":1}}}]}})"},
      {"RenameToANameInUse", "textDocument/rename", rename(3, 8, "cascade"),
       R"("error":{"code":-32803,"message":"\"cascade\" is already in use in this source"})"},
      {"RenameToATargetOfAMark", "textDocument/rename", rename(3, 8, "Missing"),
       R"("error":{"code":-32803,"message":"\"Missing\" is already in use in this source"})"},
      {"RenameToANameKoltCannotRead", "textDocument/rename", rename(3, 8, "Two words"),
       R"("error":{"code":-32803,"message":"kolt cannot read \"Two words\" as a topic name: it must be one word"})"},
      {"RenameOfNoTopic", "textDocument/rename", rename(1, 30, "Found"),
       R"("error":{"code":-32803,"message":"There is no topic name here to rename"})"},
      {"PrepareRenameOfAHeaderName", "textDocument/prepareRename", At(0, 9),
       R"("result":{"placeholder":"Intro","range":{"end":{"character":12,"line":0},"start":{"character":7,"line":0}}})"},
      {"PrepareRenameOfAMarkTarget", "textDocument/prepareRename", At(1, 17),
       R"("result":{"placeholder":"Index","range":{"end":{"character":20,"line":1},"start":{"character":15,"line":1}}})"},
      {"PrepareRenameOfAMarkWhoseTextIsTheTarget", "textDocument/prepareRename", At(4, 10),
       R"("result":{"placeholder":"Intro","range":{"end":{"character":14,"line":4},"start":{"character":9,"line":4}}})"},
      {"PrepareRenameOfAnUndefinedTarget", "textDocument/prepareRename", At(1, 30),
       R"("result":null)"},
      {"PrepareRenameOfPlainText", "textDocument/prepareRename", At(6, 3), R"("result":null)"},
      {"CodeActionsForAnUndefinedReference", "textDocument/codeAction", actions(1, 30, 1, 30),
       R"j("result":[{"diagnostics":[{"code":"undefined-reference","message":"Topic referenced but not defined: \"Missing\"",)j"
       R"("range":{"end":{"character":35,"line":1},"start":{"character":26,"line":1}},"severity":2,"source":"kolt"}],)"
       R"("edit":{"changes":{"file:///guide.txt":[{"newText":".topic Missing\n",)"
       R"("range":{"end":{"character":0,"line":8},"start":{"character":0,"line":8}}}]}},)"
       R"("kind":"quickfix","title":"Create the topic \"Missing\" at the end"},)"
           // Then the name added to each topic's header, after its last name
           // and that name's number.
           + AddedTo("Intro", 0, 26) + "," + AddedTo("Index", 3, 12) + "," +
           AddedTo("Cascade", 5, 14) + "," + AddedTo("WELCOME", 7, 14) + "]"},
      {"CodeActionsWhereNothingIsUndefined", "textDocument/codeAction", actions(3, 0, 6, 4),
       R"("result":[])"},
      {"CodeActionsWithoutARange",
       "textDocument/codeAction",
       {{"textDocument", {{"uri", kUri}}}},
       R"("error":{"code":-32602,"message":"Invalid params: range is missing"})"},
      {"RequestWithoutAPosition",
       "textDocument/hover",
       {{"textDocument", {{"uri", kUri}}}},
       R"("error":{"code":-32602,"message":"Invalid params: position is missing"})"},
      {"RequestAboutADocumentNotOpen",
       "textDocument/definition",
       {{"textDocument", {{"uri", "file:///other.txt"}}},
        {"position", {{"line", 0}, {"character", 0}}}},
       R"("error":{"code":-32602,"message":"Invalid params: file:///other.txt is not open"})"},
  };
}

// The whole response to request 2 with this result or error member; the
// members stand in the order the server writes them, by name.
std::string ResponseWith(const std::string& member) {
  if (member.starts_with(R"("error")")) return "{" + member + R"(,"id":2,"jsonrpc":"2.0"})";
  return R"({"id":2,"jsonrpc":"2.0",)" + member + "}";
}

TEST(FeaturesProcessTest, ScriptedRequests) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Answer(c.Method, c.Params), ResponseWith(c.Result));
  }
}

TEST(FeaturesProcessTest, DocumentSymbolsAreTheTopicsWithTheirNames) {
  EXPECT_EQ(
      Answer("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}),
      R"j({"id":2,"jsonrpc":"2.0","result":[{"children":[{"detail":"context number 3 (0x0003)","kind":14,"name":"Intro","range":{"end":{"character":12,"line":0},"start":{"character":7,"line":0}},"selectionRange":{"end":{"character":12,"line":0},"start":{"character":7,"line":0}}},)j"
      R"j({"detail":"context number 12 (0x000C)","kind":14,"name":"Welcome","range":{"end":{"character":21,"line":0},"start":{"character":14,"line":0}},"selectionRange":{"end":{"character":21,"line":0},"start":{"character":14,"line":0}}}],"kind":2,"name":"Intro, Welcome","range":{"end":{"character":0,"line":3},"start":{"character":0,"line":0}},"selectionRange":{"end":{"character":26,"line":0},"start":{"character":0,"line":0}}},)j"
      R"j({"children":[{"detail":"context number 13 (0x000D)","kind":14,"name":"Index","range":{"end":{"character":12,"line":3},"start":{"character":7,"line":3}},"selectionRange":{"end":{"character":12,"line":3},"start":{"character":7,"line":3}}}],"kind":2,"name":"Index","range":{"end":{"character":0,"line":5},"start":{"character":0,"line":3}},"selectionRange":{"end":{"character":12,"line":3},"start":{"character":0,"line":3}}},)j"
      R"j({"children":[{"detail":"context number 65313 (0xFF21)","kind":14,"name":"Cascade","range":{"end":{"character":14,"line":5},"start":{"character":7,"line":5}},"selectionRange":{"end":{"character":14,"line":5},"start":{"character":7,"line":5}}}],"kind":2,"name":"Cascade","range":{"end":{"character":0,"line":7},"start":{"character":0,"line":5}},"selectionRange":{"end":{"character":14,"line":5},"start":{"character":0,"line":5}}},)j"
      R"j({"children":[{"detail":"context number 14 (0x000E)","kind":14,"name":"WELCOME","range":{"end":{"character":14,"line":7},"start":{"character":7,"line":7}},"selectionRange":{"end":{"character":14,"line":7},"start":{"character":7,"line":7}}}],"kind":2,"name":"WELCOME","range":{"end":{"character":0,"line":8},"start":{"character":0,"line":7}},"selectionRange":{"end":{"character":14,"line":7},"start":{"character":0,"line":7}}}]})j");
}

// Each topic folds from its header to the line before the next one; the
// last topic, a header alone, does not fold.
TEST(FeaturesProcessTest, FoldingRangesPerTopic) {
  EXPECT_EQ(
      Answer("textDocument/foldingRange", {{"textDocument", {{"uri", kUri}}}}),
      R"({"id":2,"jsonrpc":"2.0","result":[{"endLine":2,"kind":"region","startLine":0},)"
      R"({"endLine":4,"kind":"region","startLine":3},{"endLine":6,"kind":"region","startLine":5}]})");
}

// Marks to defined topics link to their header's line; the undefined one
// does not; positions after "𝄞" in UTF-16.
TEST(FeaturesProcessTest, DocumentLinksFromMarksToTheirHeaders) {
  EXPECT_EQ(
      Answer("textDocument/documentLink", {{"textDocument", {{"uri", kUri}}}}),
      R"({"id":2,"jsonrpc":"2.0","result":[)"
      R"j({"range":{"end":{"character":21,"line":1},"start":{"character":4,"line":1}},"target":"file:///guide.txt#L4","tooltip":"Index, context number 13 (0x000D)"},)j"
      R"j({"range":{"end":{"character":15,"line":4},"start":{"character":8,"line":4}},"target":"file:///guide.txt#L1","tooltip":"Intro, context number 3 (0x0003)"},)j"
      R"j({"range":{"end":{"character":32,"line":4},"start":{"character":23,"line":4}},"target":"file:///guide.txt#L6","tooltip":"Cascade, context number 65313 (0xFF21)"}]})j");
}

// The new topic's header takes the source's line end, on a line of its
// own; a target of two words gets no topic, since no header can define it.
TEST(FeaturesProcessTest, CreatedTopicsFitTheSource) {
  struct Source {
    const char* Name;
    std::string Text;
    int Line;              // of the mark
    std::string NewText;   // of the one action, or empty: no action
    std::string Position;  // where it goes
  };
  const std::vector<Source> sources = {
      {"CrLfWithoutAFinalLineEnd", ".topic A\r\nSee {B}", 1, "\r\n.topic B\r\n",
       R"({"character":7,"line":1})"},
      {"LoneCr", ".topic A\rSee {B}\r", 1, ".topic B\r", R"({"character":0,"line":2})"},
      {"TargetOfTwoWords", ".topic A\nSee {two words}\n", 1, "", ""},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.Name);
    const std::string uri = "file:///new.txt";
    Json params = {{"textDocument", {{"uri", uri}}},
                   {"range",
                    {{"start", {{"line", source.Line}, {"character", 5}}},
                     {"end", {{"line", source.Line}, {"character", 5}}}}},
                   {"context", {{"diagnostics", Json::array()}}}};
    std::vector<std::string> bodies =
        Session({Open(uri, source.Text), Request(2, "textDocument/codeAction", params)});
    ASSERT_EQ(bodies.size(), 3u);
    Json result = Json::parse(bodies[2])["result"];
    if (source.NewText.empty()) {
      EXPECT_EQ(result, Json::array());
      continue;
    }
    auto created = std::find_if(result.begin(), result.end(), [](const Json& action) {
      return action["title"].get<std::string>().starts_with("Create the topic");
    });
    ASSERT_NE(created, result.end());
    Json edit = (*created)["edit"]["changes"][uri][0];
    EXPECT_EQ(edit["newText"], source.NewText);
    EXPECT_EQ(edit["range"]["start"].dump(), source.Position);
    EXPECT_EQ(edit["range"]["end"].dump(), source.Position);
  }
}

TEST(FeaturesProcessTest, WorkspaceSymbolsAcrossTheOpenDocuments) {
  std::vector<std::string> bodies = Session({Open("file:///second.txt", ".topic Indexing\n"),
                                             Request(2, "workspace/symbol", {{"query", "IND"}})});
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(
      bodies[2],
      R"j({"id":2,"jsonrpc":"2.0","result":[{"containerName":"Index","kind":14,"location":{"range":{"end":{"character":12,"line":3},"start":{"character":7,"line":3}},"uri":"file:///guide.txt"},"name":"Index"},)j"
      R"j({"containerName":"Indexing","kind":14,"location":{"range":{"end":{"character":15,"line":0},"start":{"character":7,"line":0}},"uri":"file:///second.txt"},"name":"Indexing"}]})j");
}

TEST(FeaturesProcessTest, ClosingADocumentClearsItsDiagnostics) {
  std::vector<std::string> bodies =
      Session({Notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}}),
               Request(2, "textDocument/hover", At(4, 11))});
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(
      bodies[1],
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[],"uri":"file:///guide.txt"}})");
  EXPECT_EQ(
      bodies[2],
      R"({"error":{"code":-32602,"message":"Invalid params: file:///guide.txt is not open"},"id":2,"jsonrpc":"2.0"})");
}

}  // namespace
}  // namespace kolt::testing::lsp
