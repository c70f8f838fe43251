// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-lsp over pipes: the lifecycle, and every kind of malformed input the
// server must answer with the protocol's error or ignore. Each exchange is a
// script of frames and the exact bodies that must come back, in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "lsp/lsp_exchange.h"

namespace kolt::testing::lsp {
namespace {

// Feeds scripted bytes to the kolt-lsp binary and compares what it prints, what it logs and its
// exit code. The table of exchanges is run as whole conversations, once for several sizes of input
// piece, so a result that depends on where a read ends shows up as a mismatch. The tests after it
// build their own input for what the table does not reach: padded headers, thousands of messages
// in one go, a body just above the size limit, and the command line. Bodies are compared as exact
// text and by position, so the order of keys and of answers matters as well as the content.
struct Exchange {
  const char* Name;
  // Raw bytes rather than a list of messages, so that a script can hold broken headers or stop in
  // the middle of a body.
  std::string Input;  // the client's bytes
  std::vector<std::string> Expected;
  // 0 when a valid shutdown came before the exit or the end of input, 1 otherwise. InvalidRequests
  // ends with 1 because its shutdown requests are all malformed and so do not count.
  int ExitCode;
  // Compared whole, so an empty string demands that the server logs nothing.
  std::string StandardError;  // what the server logs
};

// The request has the id 1, which is why scripts that start with this expect InitializeResult(1)
// first. The notification after it gets no answer and so adds nothing to Expected.
std::string Initialized() {
  return Frame(InitializeRequest(1)) + Frame(kInitialized);
}

// Scripts without an exit frame end by end of input. An error carries the id of its request where
// that id is valid, and null where the id is absent, of a wrong type or in a body that was not
// parsed. A notification that cannot be served gets no body: it is logged, or passed over silently
// where its method starts with "$/", while a request such as "$/private" is still answered with an
// error.
std::vector<Exchange> Exchanges() {
  // Cases that need a closer look: substr(7) cuts the seven characters {"id":1 from the usual
  // result, so that the string id "first" can stand in their place. 99999999999999 is a readable
  // number above the limit, so it gets an error body and a log line; 99999999999999999999 does not
  // fit in 64 bits, so its header block is ignored with a log line alone, and the next frame is
  // read straight after the blank line. The 10000 bytes of 'h' pass the 8192 allowed for a header,
  // and reading resumes after the blank line that follows them.
  return {
      {"Lifecycle",
       Initialized() + Frame(kShutdown) + Frame(kExit),
       {InitializeResult(1), kShutdownResult},
       0,
       ""},
      {"NullParamsWhereAMethodTakesNone",
       Frame(InitializeRequest(1)) +
           Frame(R"({"jsonrpc":"2.0","method":"initialized","params":null})") +
           Frame(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":null})") +
           Frame(R"({"jsonrpc":"2.0","id":99,"method":"shutdown","params":null})") +
           Frame(R"({"jsonrpc":"2.0","method":"exit","params":null})"),
       {InitializeResult(1),
        R"({"error":{"code":-32602,"message":"Invalid params: textDocument is missing"},"id":2,"jsonrpc":"2.0"})",
        kShutdownResult},
       0,
       ""},
      {"Utf16WhenTheClientOffersNoUtf8",
       Frame(InitializeRequest(1, R"(["utf-16","utf-32"])")) + Frame(kExit),
       {InitializeResult(1, "utf-16")},
       1,
       ""},
      {"Utf16WhenTheClientNamesNoEncoding",
       Frame(
           R"({"jsonrpc":"2.0","id":"first","method":"initialize","params":{"capabilities":{}}})"),
       {R"({"id":"first")" + InitializeResult(1, "utf-16").substr(7)},
       1,
       ""},
      {"RequestBeforeInitialize",
       Frame(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{}})") +
           Frame(DidOpen("file:///early.txt", ".topic A\\n")) + Initialized() + Frame(kShutdown),
       {R"({"error":{"code":-32002,"message":"Server not initialized"},"id":7,"jsonrpc":"2.0"})",
        InitializeResult(1), kShutdownResult},
       0,
       "kolt-lsp: ignored textDocument/didOpen: the server is not running\n"},
      {"InitializeTwice",
       Initialized() + Frame(InitializeRequest(2)),
       {InitializeResult(1),
        R"({"error":{"code":-32600,"message":"Invalid Request: initialize was already received"},"id":2,"jsonrpc":"2.0"})"},
       1,
       ""},
      {"RequestsAfterShutdown",
       Initialized() + Frame(kShutdown) +
           Frame(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/hover","params":{}})") +
           Frame(DidOpen("file:///late.txt", "")) + Frame(kExit) + Frame(InitializeRequest(4)),
       {InitializeResult(1), kShutdownResult,
        R"({"error":{"code":-32600,"message":"Invalid Request: the server is shut down"},"id":3,"jsonrpc":"2.0"})"},
       0,
       "kolt-lsp: ignored textDocument/didOpen: the server is not running\n"},
      {"EndOfInputAfterShutdown",
       Initialized() + Frame(kShutdown),
       {InitializeResult(1), kShutdownResult},
       0,
       ""},
      {"EndOfInputWithoutShutdown", Initialized(), {InitializeResult(1)}, 1, ""},
      {"BodyThatIsNoJson",
       Initialized() + Frame("{\"jsonrpc\":\"2.0\",\"id\":5,") + Frame(kShutdown),
       {InitializeResult(1),
        R"({"error":{"code":-32700,"message":"Parse error: the body is not JSON"},"id":null,"jsonrpc":"2.0"})",
        kShutdownResult},
       0,
       ""},
      {"UnknownMethodAndNotification",
       Initialized() + Frame(R"({"jsonrpc":"2.0","id":"x","method":"textDocument/colour"})") +
           Frame(R"({"jsonrpc":"2.0","method":"workspace/somethingNew","params":{}})") +
           Frame(R"({"jsonrpc":"2.0","method":"$/setTrace","params":{"value":"off"}})") +
           Frame(R"({"jsonrpc":"2.0","id":8,"method":"$/private"})"),
       {InitializeResult(1),
        R"({"error":{"code":-32601,"message":"Method not found: textDocument/colour"},"id":"x","jsonrpc":"2.0"})",
        R"({"error":{"code":-32601,"message":"Method not found: $/private"},"id":8,"jsonrpc":"2.0"})"},
       1,
       "kolt-lsp: ignored the unknown notification workspace/somethingNew\n"},
      {"InvalidRequests",
       Initialized() + Frame("[1,2]") + Frame(R"({"id":4,"method":"shutdown"})") +
           Frame(R"({"jsonrpc":"2.0","id":5,"method":12})") +
           Frame(R"({"jsonrpc":"2.0","id":{"a":1},"method":"shutdown"})") +
           Frame(R"({"jsonrpc":"2.0","id":6.5,"method":"shutdown"})") +
           Frame(R"({"jsonrpc":"2.0","id":6,"method":"shutdown","params":"all"})") +
           Frame(R"({"jsonrpc":"2.0","params":{}})"),
       {InitializeResult(1),
        R"({"error":{"code":-32600,"message":"Invalid Request: a message must be a JSON object"},"id":null,"jsonrpc":"2.0"})",
        R"({"error":{"code":-32600,"message":"Invalid Request: jsonrpc must be \"2.0\""},"id":4,"jsonrpc":"2.0"})",
        R"({"error":{"code":-32600,"message":"Invalid Request: method must be a string"},"id":5,"jsonrpc":"2.0"})",
        R"({"error":{"code":-32600,"message":"Invalid Request: the id must be a number or a string"},"id":null,"jsonrpc":"2.0"})",
        R"({"error":{"code":-32600,"message":"Invalid Request: the id must be a number or a string"},"id":null,"jsonrpc":"2.0"})",
        R"({"error":{"code":-32600,"message":"Invalid Request: params must be an object or an array"},"id":6,"jsonrpc":"2.0"})",
        R"({"error":{"code":-32600,"message":"Invalid Request: method must be a string"},"id":null,"jsonrpc":"2.0"})"},
       1,
       ""},
      {"ResponseFromTheClientIsIgnored",
       Initialized() + Frame(R"({"jsonrpc":"2.0","id":1,"result":null})") + Frame(kShutdown),
       {InitializeResult(1), kShutdownResult},
       0,
       "kolt-lsp: ignored a response: the server sends no requests\n"},
      {"BadHeadersAreSkipped",
       Initialized() + "Content-Type: application/vscode-jsonrpc\r\n\r\n" +
           "Content-Length: twelve\r\n\r\n" + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n" +
           "Content-Length 20\r\n\r\n" + "content-length: " + std::to_string(kShutdown.size()) +
           "\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n" + kShutdown,
       {InitializeResult(1), kShutdownResult},
       0,
       "kolt-lsp: ignored a header block: no Content-Length\n"
       "kolt-lsp: ignored a header block: Content-Length is not a number\n"
       "kolt-lsp: ignored a header block: Content-Length given twice\n"
       "kolt-lsp: ignored a header block: a header line without a colon\n"},
      {"HeaderThatNeverEnds",
       Initialized() + std::string(10000, 'h') + "\r\n\r\n" + Frame(kShutdown),
       {InitializeResult(1), kShutdownResult},
       0,
       "kolt-lsp: ignored a header block: a header of more than 8192 bytes\n"},
      {"HugeContentLengthAtTheEnd",
       Initialized() + "Content-Length: 99999999999999\r\n\r\n{\"jsonrpc\":\"2.0\"",
       {InitializeResult(1),
        R"({"error":{"code":-32600,"message":"Invalid Request: Content-Length 99999999999999 is above the limit of 67108864 bytes"},"id":null,"jsonrpc":"2.0"})"},
       1,
       "kolt-lsp: skipped a message: Content-Length 99999999999999 is above the limit of "
       "67108864 bytes\n"},
      {"ContentLengthTooLongForANumber",
       Initialized() + "Content-Length: 99999999999999999999\r\n\r\n" + Frame(kShutdown),
       {InitializeResult(1), kShutdownResult},
       0,
       "kolt-lsp: ignored a header block: Content-Length is not a number\n"},
      {"ExitWithoutShutdown",
       Initialized() + Frame(kExit) + Frame(kShutdown),
       {InitializeResult(1)},
       1,
       ""},
  };
}

// Each exchange sent at once, a byte at a time, and in reads around the
// size at which the decoder drops what it has read.
TEST(ProtocolProcessTest, ScriptedExchanges) {
  for (const Exchange& exchange : Exchanges()) {
    SCOPED_TRACE(exchange.Name);
    // Single bytes split every CR LF, number and JSON token; 4095 and 4097 lie on either side of
    // 4096, so that piece borders drift across that size in opposite directions.
    for (std::size_t piece : {std::string_view::npos, std::size_t{1}, std::size_t{7},
                              std::size_t{4095}, std::size_t{4097}}) {
      SCOPED_TRACE(piece);
      ProcessResult result = RunServer(exchange.Input, InPieces(piece));
      // Comparing the whole vectors makes a surplus answer fail just as a missing one does. These
      // are EXPECTs, so one mismatch does not keep the remaining sizes and exchanges from running.
      EXPECT_EQ(Bodies(result.StandardOutput), exchange.Expected);
      EXPECT_EQ(result.ExitCode, exchange.ExitCode);
      EXPECT_EQ(result.StandardError, exchange.StandardError);
    }
  }
}

// Messages that arrive together in one read are each answered, whatever
// lies between them: here a shutdown whose header alone is over 4 KB, so
// that the decoder drops the bytes it has read while it reads the header.
TEST(ProtocolProcessTest, MessagesThatArriveInOneReadAreAllAnswered) {
  // The spaces stand before the closing brace, where JSON allows them, so the body is a valid
  // request of 44 + 5000 + 1 = 5045 bytes. The id 99 is the one that kShutdownResult answers.
  std::string shutdown =
      R"({"jsonrpc":"2.0","id":99,"method":"shutdown")" + std::string(5000, ' ') + "}";
  // The header block is 22 + 11 + 5000 + 4 = 5037 bytes: above 4096, as the test needs, yet below
  // the 8192 at which the server would ignore it. Keep the padding between the two.
  std::string input =
      Frame(InitializeRequest(1)) + "Content-Length: " + std::to_string(shutdown.size()) +
      "\r\nX-Padding: " + std::string(5000, 'p') + "\r\n\r\n" + shutdown + Frame(kExit);
  // Guards the premise of the test. The shutdown takes 5037 + 5045 = 10082 bytes, so there is
  // ample room, but larger padding could spread the input over several reads.
  ASSERT_LT(input.size(), 65536u);  // one read of the server's
  // The sizes 1 to 3 cut the blank line that ends a header at different places; the large ones put
  // borders inside the padding of the header or the body.
  for (std::size_t piece :
       {std::string_view::npos, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64},
        std::size_t{1000}, std::size_t{4095}, std::size_t{4096}, std::size_t{4097},
        std::size_t{8192}, std::size_t{10000}}) {
    SCOPED_TRACE(piece);
    ProcessResult result = RunServer(input, InPieces(piece));
    EXPECT_EQ(Bodies(result.StandardOutput),
              (std::vector<std::string>{InitializeResult(1), kShutdownResult}));
    // An empty log also shows that the padded header block was accepted and not skipped.
    EXPECT_EQ(result.StandardError, "");
    EXPECT_EQ(result.ExitCode, 0);
  }
}

// A long session sent in one go, as an editor sends when the user types
// fast: every message is answered in order and every edit is applied, so
// that the server's copy of the document ends as the client's does.
TEST(ProtocolProcessTest, ALongSessionSentAtOnceKeepsEveryMessage) {
  constexpr int kMessages = 3000;
  // i = 0, 10, ..., 2990 are edits, 300 in all; the other 2700 messages are hovers.
  constexpr int kEveryEdit = 10;
  std::string input = Frame(InitializeRequest(1)) + Frame(kInitialized) +
                      Frame(DidOpen("file:///edits.txt", ".topic Start\\n"));
  // Holds whole bodies for answers but a short "diagnostics N" for published diagnostics, whose
  // full text grows with the document. The received bodies are reduced to the same form below.
  std::vector<std::string> expected = {InitializeResult(1)};
  int edits = 0;
  for (int i = 0; i < kMessages; ++i) {
    // Frames of many lengths, so that they fall differently across the
    // server's reads.
    std::string padding(static_cast<std::size_t>(i * 37 % 211), ' ');
    if (i % kEveryEdit != 0) {
      // The padding follows the id, outside any string, so it changes the length of the frame and
      // not its meaning. Its length i * 37 % 211 runs from 0 to 210.
      input += Frame(R"({"jsonrpc":"2.0","id":)" + std::to_string(i) + padding +
                     R"(,"method":"textDocument/hover","params":{"textDocument":)"
                     R"({"uri":"file:///edits.txt"},"position":{"line":0,"character":0}}})");
      // The hover points at the "." of the first header, where there is nothing to show, hence
      // null. The ids 1 and 99 are also used by initialize and shutdown, so answers can be told
      // apart by position but not by id alone.
      expected.push_back(R"({"id":)" + std::to_string(i) + R"(,"jsonrpc":"2.0","result":null})");
      continue;
    }
    // Each edit adds a topic with a reference to a topic that does not exist.
    std::string line = std::to_string(2 * edits + 1);
    // Versions go on from the opened document, so the first edit is version 2. In the raw strings
    // \n stays a JSON escape, and the padding lies inside the text here, so it becomes part of the
    // document behind the reference.
    input += Frame(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{)"
                   R"("textDocument":{"uri":"file:///edits.txt","version":)" +
                   std::to_string(edits + 2) + R"(},"contentChanges":[{"range":{"start":{"line":)" +
                   line + R"(,"character":0},"end":{"line":)" + line +
                   R"(,"character":0}},"text":".topic N)" + std::to_string(edits) + R"(\n{T)" +
                   std::to_string(edits) + "}" + padding + R"(\n"}]}})");
    expected.push_back("diagnostics " + std::to_string(edits + 2));
    ++edits;
  }
  expected.push_back(kShutdownResult);
  input += Frame(kShutdown) + Frame(kExit);
  // Alone it takes seconds; the limit only guards against a hang, and is wide
  // because on a machine busy with other builds this session takes minutes.
  InputOptions options;
  options.Timeout = std::chrono::minutes(10);
  ProcessResult result = RunServer(input, options);
  std::vector<std::string> bodies = Bodies(result.StandardOutput);
  // The extra body is the diagnostics for the opened document, which the expected list leaves out.
  // This must be an ASSERT, because the erase below relies on that body being there.
  ASSERT_EQ(bodies.size(), expected.size() + 1) << result.StandardError.substr(0, 300);
  // The diagnostics published after opening come first.
  bodies.erase(bodies.begin() + 1);
  std::vector<std::string> got;
  for (const std::string& body : bodies) {
    // The marker "version": is 10 characters long and the number runs to the next brace, so
    // "version":7} becomes "diagnostics 7". For other bodies the position may be npos, but then it
    // is not used.
    std::size_t version = body.find(R"("version":)");
    got.push_back(body.find("publishDiagnostics") == std::string::npos
                      ? body
                      : "diagnostics " +
                            body.substr(version + 10, body.find('}', version) - version - 10));
  }
  EXPECT_EQ(got, expected);
  // The last diagnostics name every reference, each on the line it was put
  // on.
  const std::string& last = *std::find_if(
      bodies.rbegin(), bodies.rend(),
      [](const std::string& body) { return body.find("publishDiagnostics") != std::string::npos; });
  for (int i = 0; i < edits; ++i) {
    SCOPED_TRACE(i);
    // The escaped quote after the number closes the name, so that T1 does not match T10.
    std::size_t message =
        last.find(R"(Topic referenced but not defined: \"T)" + std::to_string(i) + R"(\")");
    // Must stop the test here: substr would throw on npos.
    ASSERT_NE(message, std::string::npos);
    // The message comes before its range in the body, and the first "}}" after it closes the
    // range, so the slice covers this diagnostic alone.
    std::string range = last.substr(message, last.find("}}", message) - message);
    EXPECT_NE(range.find(R"("line":)" + std::to_string(2 * i + 2) + "}"), std::string::npos)
        << range;
  }
  EXPECT_EQ(result.ExitCode, 0);
}

// A body above the limit is skipped as it comes, and the message after it is
// read as usual.
TEST(ProtocolProcessTest, OversizedBodyIsSkippedAndTheNextMessageAnswered) {
  // One byte above the limit of 67108864, the smallest size that must be refused. Blanks alone are
  // not JSON, so parsing them would bring a parse error in place of the expected one.
  std::string oversized(67108865, ' ');
  ProcessResult result = RunServer(Initialized() + Frame(oversized) + Frame(kShutdown));
  EXPECT_EQ(
      Bodies(result.StandardOutput),
      (std::vector<std::string>{
          InitializeResult(1),
          R"({"error":{"code":-32600,"message":"Invalid Request: Content-Length 67108865 is above the limit of 67108864 bytes"},"id":null,"jsonrpc":"2.0"})",
          kShutdownResult}));
  EXPECT_EQ(result.ExitCode, 0);
}

// Passes the arguments itself through RunWithInput, since the options are what is tested here.
TEST(ProtocolProcessTest, CommandLine) {
  ProcessResult version = RunWithInput(KOLT_LSP_BINARY, {"--version"}, "");
  // KOLT_VERSION_TEXT must expand to a string literal, as it is joined to its neighbours at
  // compile time.
  EXPECT_EQ(version.StandardOutput, "kolt-lsp " KOLT_VERSION_TEXT "\n");
  EXPECT_EQ(version.ExitCode, 0);

  ProcessResult help = RunWithInput(KOLT_LSP_BINARY, {"--help"}, "");
  // Checks the first line alone, so the rest of the help can change freely.
  EXPECT_TRUE(help.StandardOutput.starts_with("Usage: kolt-lsp [--stdio]\n"));
  EXPECT_EQ(help.ExitCode, 0);

  // Shows that --stdio starts the server; the input ends without a shutdown, and the exit code is
  // not checked here.
  ProcessResult stdio = RunWithInput(KOLT_LSP_BINARY, {"--stdio"}, Frame(InitializeRequest(1)));
  EXPECT_EQ(Bodies(stdio.StandardOutput), std::vector<std::string>{InitializeResult(1)});

  ProcessResult wrong = RunWithInput(KOLT_LSP_BINARY, {"--tcp"}, "");
  EXPECT_EQ(wrong.StandardOutput, "");
  EXPECT_EQ(wrong.StandardError, "kolt-lsp: unknown option --tcp (kolt-lsp --help tells more)\n");
  // 2 marks a wrong command line, distinct from the 1 of a session that ended without shutdown.
  EXPECT_EQ(wrong.ExitCode, 2);
}

}  // namespace
}  // namespace kolt::testing::lsp
