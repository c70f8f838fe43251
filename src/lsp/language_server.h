// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_LANGUAGE_SERVER_H_
#define KOLT_LSP_LANGUAGE_SERVER_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "check/source_analysis.h"
#include "lsp/document_store.h"
#include "lsp/json_rpc.h"
#include "lsp/message_framing.h"
#include "lsp/source_view.h"
#include "platform/console.h"

namespace kolt::lsp {

// The server's side of one session: takes the client's message bodies one
// at a time, answers each request with exactly one response and publishes
// diagnostics, all through the sink. Problems that have no response (a
// header that cannot be used, a notification it cannot read) go to the log.
class LanguageServer {
 public:
  using Sink = std::function<void(std::string_view body)>;

  LanguageServer(Sink toClient, Console& log);

  void HandleFrame(const FrameEvent& frame);
  void HandleBody(std::string_view body);

  // The client sent "exit": the session is over.
  bool Exited() const { return state_ == State::kExited; }
  // 0 when "shutdown" came before the end, else 1.
  int ExitCode() const { return shutdownReceived_ ? 0 : 1; }

 private:
  enum class State { kWaitingForInitialize, kRunning, kShutDown, kExited };

  void Dispatch(const Json& message);
  void HandleRequest(const Json& id, const std::string& method, const Json& params);
  void HandleNotification(const std::string& method, const Json& params);
  Json Answer(const std::string& method, const Json& params);

  Json Initialize(const Json& params);
  void DidOpen(const Json& params);
  void DidChange(const Json& params);
  void DidClose(const Json& params);
  void Analyse(const Document& document);
  void PublishDiagnostics(const Document& document);
  // The open document that params.textDocument names; a request about any
  // other is refused.
  SourceView ViewOf(const Json& params) const;
  std::vector<SourceView> AllViews() const;

  void Send(const Json& message);
  void Log(std::string_view text);

  Sink toClient_;
  Console& log_;
  State state_ = State::kWaitingForInitialize;
  bool shutdownReceived_ = false;
  PositionEncoding encoding_ = PositionEncoding::kUtf16;
  DocumentStore documents_;
  // The checker's analysis of each open document's current text.
  std::map<std::string, check::SourceAnalysis, std::less<>> analyses_;
};

}  // namespace kolt::lsp

#endif  // KOLT_LSP_LANGUAGE_SERVER_H_
