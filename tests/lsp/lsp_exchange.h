// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_LSP_LSP_EXCHANGE_H_
#define KOLT_TESTS_LSP_LSP_EXCHANGE_H_

// Talking to the real kolt-lsp over pipes: messages framed as a client
// frames them, and the server's standard output cut back into bodies, every
// byte of it accounted for.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/input_process.h"

namespace kolt::testing::lsp {

inline std::string Frame(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

inline std::string Frames(const std::vector<std::string>& bodies) {
  std::string bytes;
  for (const std::string& body : bodies) bytes += Frame(body);
  return bytes;
}

// The bodies of the server's output. Anything that is not a well-formed
// frame fails the test: the server writes nothing but protocol messages.
inline std::vector<std::string> Bodies(std::string_view output) {
  std::vector<std::string> bodies;
  constexpr std::string_view kPrefix = "Content-Length: ";
  while (!output.empty()) {
    std::size_t end = output.find("\r\n\r\n");
    if (!output.starts_with(kPrefix) || end == std::string_view::npos) {
      ADD_FAILURE() << "not a frame: " << output.substr(0, 80);
      break;
    }
    std::string digits(output.substr(kPrefix.size(), end - kPrefix.size()));
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
        output.size() < end + 4 + std::stoul(digits)) {
      ADD_FAILURE() << "a frame's header or length is wrong: " << output.substr(0, end);
      break;
    }
    std::size_t length = std::stoul(digits);
    bodies.emplace_back(output.substr(end + 4, length));
    output.remove_prefix(end + 4 + length);
  }
  return bodies;
}

inline ProcessResult RunServer(std::string_view input, const InputOptions& options = {}) {
  return RunWithInput(KOLT_LSP_BINARY, {}, input, options);
}

// The input in writes of this many bytes, each read by the server before
// the next.
inline InputOptions InPieces(std::size_t writeSize) {
  InputOptions options;
  options.WriteSize = writeSize;
  return options;
}

inline std::string InitializeRequest(int id,
                                     std::string_view encodings = "[\"utf-16\",\"utf-8\"]") {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
         R"(,"method":"initialize","params":{"processId":null,"rootUri":null,)"
         R"("capabilities":{"general":{"positionEncodings":)" +
         std::string(encodings) + "}}}}";
}

inline const std::string kInitialized = R"({"jsonrpc":"2.0","method":"initialized","params":{}})";
inline const std::string kShutdown = R"({"jsonrpc":"2.0","id":99,"method":"shutdown"})";
inline const std::string kShutdownResult = R"({"id":99,"jsonrpc":"2.0","result":null})";
inline const std::string kExit = R"({"jsonrpc":"2.0","method":"exit"})";

// What the server advertises, in each position encoding.
inline std::string InitializeResult(int id, std::string_view encoding = "utf-8") {
  return R"({"id":)" + std::to_string(id) +
         R"(,"jsonrpc":"2.0","result":{"capabilities":{)"
         R"("codeActionProvider":{"codeActionKinds":["quickfix"]},)"
         R"("completionProvider":{"triggerCharacters":["{",":"]},"definitionProvider":true,)"
         R"("documentFormattingProvider":true,"documentLinkProvider":{"resolveProvider":false},)"
         R"("documentRangeFormattingProvider":true,)"
         R"("documentSymbolProvider":true,"foldingRangeProvider":true,"hoverProvider":true,)"
         R"("positionEncoding":")" +
         std::string(encoding) +
         R"(","referencesProvider":true,"renameProvider":{"prepareProvider":true},)"
         R"("semanticTokensProvider":{"full":true,"legend":{"tokenModifiers":["declaration"],)"
         R"("tokenTypes":["keyword","type","number","string","comment"]}},)"
         R"("textDocumentSync":{"change":2,"openClose":true,"save":{"includeText":false}},)"
         R"("workspaceSymbolProvider":true},)"
         R"("serverInfo":{"name":"kolt-lsp","version":")" KOLT_VERSION_TEXT R"("}}})";
}

// didOpen of a document with the given text, JSON-escaped by the caller.
inline std::string DidOpen(std::string_view uri, std::string_view escapedText, int version = 1) {
  return R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" +
         std::string(uri) + R"(","languageId":"kolt","version":)" + std::to_string(version) +
         R"(,"text":")" + std::string(escapedText) + R"("}}})";
}

}  // namespace kolt::testing::lsp

#endif  // KOLT_TESTS_LSP_LSP_EXCHANGE_H_
