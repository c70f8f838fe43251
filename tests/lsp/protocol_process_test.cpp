// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-lsp over pipes: the lifecycle, and every kind of malformed input the
// server must answer with the protocol's error or ignore. Each exchange is a
// script of frames and the exact bodies that must come back, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/lsp_exchange.h"

namespace kolt::testing::lsp {
namespace {

struct Exchange {
  const char* name;
  std::string input;  // the client's bytes
  std::vector<std::string> expected;
  int exitCode;
  std::string standardError;  // what the server logs
};

std::string Initialized() {
  return Frame(InitializeRequest(1)) + Frame(kInitialized);
}

std::vector<Exchange> Exchanges() {
  return {
      {"Lifecycle",
       Initialized() + Frame(kShutdown) + Frame(kExit),
       {InitializeResult(1), kShutdownResult},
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

TEST(ProtocolProcessTest, ScriptedExchanges) {
  for (const Exchange& exchange : Exchanges()) {
    SCOPED_TRACE(exchange.name);
    ProcessResult result = RunServer(exchange.input);
    EXPECT_EQ(Bodies(result.standardOutput), exchange.expected);
    EXPECT_EQ(result.exitCode, exchange.exitCode);
    EXPECT_EQ(result.standardError, exchange.standardError);
  }
}

// A body above the limit is skipped as it comes, and the message after it is
// read as usual.
TEST(ProtocolProcessTest, OversizedBodyIsSkippedAndTheNextMessageAnswered) {
  std::string oversized(67108865, ' ');
  ProcessResult result = RunServer(Initialized() + Frame(oversized) + Frame(kShutdown));
  EXPECT_EQ(
      Bodies(result.standardOutput),
      (std::vector<std::string>{
          InitializeResult(1),
          R"({"error":{"code":-32600,"message":"Invalid Request: Content-Length 67108865 is above the limit of 67108864 bytes"},"id":null,"jsonrpc":"2.0"})",
          kShutdownResult}));
  EXPECT_EQ(result.exitCode, 0);
}

TEST(ProtocolProcessTest, CommandLine) {
  ProcessResult version = RunWithInput(KOLT_LSP_BINARY, {"--version"}, "");
  EXPECT_EQ(version.standardOutput, "kolt-lsp " KOLT_VERSION_TEXT "\n");
  EXPECT_EQ(version.exitCode, 0);

  ProcessResult help = RunWithInput(KOLT_LSP_BINARY, {"--help"}, "");
  EXPECT_TRUE(help.standardOutput.starts_with("Usage: kolt-lsp [--stdio]\n"));
  EXPECT_EQ(help.exitCode, 0);

  ProcessResult stdio = RunWithInput(KOLT_LSP_BINARY, {"--stdio"}, Frame(InitializeRequest(1)));
  EXPECT_EQ(Bodies(stdio.standardOutput), std::vector<std::string>{InitializeResult(1)});

  ProcessResult wrong = RunWithInput(KOLT_LSP_BINARY, {"--tcp"}, "");
  EXPECT_EQ(wrong.standardOutput, "");
  EXPECT_EQ(wrong.standardError, "kolt-lsp: unknown argument --tcp (kolt-lsp --help tells more)\n");
  EXPECT_EQ(wrong.exitCode, 2);
}

}  // namespace
}  // namespace kolt::testing::lsp
