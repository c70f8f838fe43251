// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The language server on an arbitrary byte stream from a client: framing,
// JSON, dispatch and every handler behind it. Whatever comes in, only
// well-formed protocol messages go out, at most one per frame, and the
// bytes give the same answers whether they arrive at once or in pieces.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "lsp/language_server.h"
#include "lsp/message_framing.h"
#include "platform/console.h"

namespace kolt::fuzzing {
namespace {

struct Session {
  std::vector<std::string> bodies;
  std::size_t frames = 0;
};

void RequireProtocolMessage(std::string_view body) {
  lsp::Json message = lsp::Json::parse(body, nullptr, false);
  Require(message.is_object(), "every body is a JSON object");
  Require(message.value("jsonrpc", lsp::Json()) == "2.0", "every body says jsonrpc 2.0");
  bool response =
      message.contains("id") && (message.contains("result") != message.contains("error"));
  bool notification = message.value("method", lsp::Json()) == "textDocument/publishDiagnostics";
  Require(response || notification, "a body is a response or published diagnostics");
}

Session Serve(std::string_view input, std::size_t piece) {
  Session session;
  CapturingConsole log;
  lsp::LanguageServer server(
      [&session](std::string_view body) { session.bodies.emplace_back(body); }, log);
  lsp::FrameDecoder decoder;
  for (std::size_t at = 0; at < input.size() && !server.Exited(); at += piece) {
    decoder.Feed(input.substr(at, piece));
    Require(decoder.Pending() <= input.size(), "the decoder holds no more than it was given");
    while (!server.Exited()) {
      std::optional<lsp::FrameEvent> frame = decoder.Next();
      if (!frame) break;
      ++session.frames;
      std::size_t before = session.bodies.size();
      server.HandleFrame(*frame);
      std::size_t responses = 0;
      for (std::size_t i = before; i < session.bodies.size(); ++i) {
        RequireProtocolMessage(session.bodies[i]);
        responses += session.bodies[i].find("\"method\":\"textDocument/publishDiagnostics\"") ==
                     std::string::npos;
      }
      Require(responses <= 1, "one frame gets at most one response");
    }
  }
  return session;
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  kolt::fuzzing::Session whole = kolt::fuzzing::Serve(input, input.size() + 1);
  kolt::fuzzing::Session pieces = kolt::fuzzing::Serve(input, 7);
  kolt::fuzzing::Require(whole.bodies == pieces.bodies,
                         "the same answers whatever pieces the bytes come in");
  return 0;
}
