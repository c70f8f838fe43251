// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The language server on an arbitrary byte stream from a client: framing,
// JSON, dispatch and every handler behind it. Whatever comes in, only
// well-formed protocol messages go out, at most one per frame, and the
// bytes give the same answers whether they arrive at once or in reads of
// any size. The input is repeated until the stream is several times longer
// than the point after which the decoder drops what it has read, so that even
// small inputs reach it with many frames in one read.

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

// At least this much of a stream, well past the 4,096 bytes after which the
// decoder drops what it has read.
constexpr std::size_t kStreamBytes = 2 * 4096 + 100;

std::string Stream(std::string_view input) {
  std::string stream(input);
  while (!input.empty() && stream.size() < kStreamBytes) stream.append(input);
  return stream;
}

// A read size that the input chooses, anywhere from 1 byte to the whole.
std::size_t ChosenPiece(std::string_view input, std::size_t streamSize) {
  std::size_t hash = 0;
  for (char c : input) hash = hash * 131 + static_cast<unsigned char>(c);
  return 1 + hash % streamSize;
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolt::fuzzing;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string stream = Stream(input);
  Session whole = Serve(stream, stream.size() + 1);
  for (std::size_t piece :
       {std::size_t{1}, std::size_t{7}, std::size_t{4097}, ChosenPiece(input, stream.size() + 1)}) {
    Session pieces = Serve(stream, piece);
    Require(whole.bodies == pieces.bodies, "the same answers whatever reads the bytes come in");
  }
  return 0;
}
