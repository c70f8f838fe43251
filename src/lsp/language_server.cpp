// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/language_server.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "lsp/features.h"
#include "lsp/memory_reserve.h"
#include "lsp/server_capabilities.h"

namespace kolt::lsp {
namespace {

// Runs the server's side of the protocol: a frame's body is parsed, checked as a JSON-RPC message,
// and handed on as a request when it has an id or as a notification when it has none. Requests are
// answered with a result or an error, while a notification that fails is only logged. The state
// decides what is accepted: initialize must come first, and shutdown closes the door to further
// requests. Features read documents through views that pair a text with its analysis.
bool IsValidId(const Json& id) {
  return id.is_string() || id.is_number_integer();
}

// A message with an id but no method, result or error is not taken for a response; it goes on to
// be refused for its missing method.
bool IsResponse(const Json& message) {
  return !message.contains("method") && message.contains("id") &&
         (message.contains("result") || message.contains("error"));
}

// utf-8 when the client offers it, else utf-16, which every client supports.
PositionEncoding NegotiateEncoding(const Json& params) {
  // Each step gives nullptr when its member is absent or null, so a client that sends no
  // capabilities ends up with utf-16.
  const Json* capabilities = OptionalMember(params, "capabilities");
  const Json* general = capabilities ? OptionalMember(*capabilities, "general") : nullptr;
  const Json* offered = general ? OptionalMember(*general, "positionEncodings") : nullptr;
  if (offered != nullptr && offered->is_array() &&
      std::find(offered->begin(), offered->end(), Json("utf-8")) != offered->end()) {
    return PositionEncoding::kUtf8;
  }
  return PositionEncoding::kUtf16;
}

}  // namespace

LanguageServer::LanguageServer(Sink toClient, Console& log)
    : toClient_(std::move(toClient)), log_(log) {}

void LanguageServer::HandleFrame(const FrameEvent& frame) {
  switch (frame.EventKind) {
    case FrameEvent::Kind::kMessage:
      HandleBody(frame.Body);
      return;
    case FrameEvent::Kind::kBadHeader:
      Log("ignored a header block: " + frame.Text);
      return;
    case FrameEvent::Kind::kTooLarge:
      Log("skipped a message: " + frame.Text);
      // The message was skipped, so its id is unknown and the reply carries null.
      Send(ErrorResponse(nullptr, ErrorCode::kInvalidRequest, "Invalid Request: " + frame.Text));
      return;
  }
}

void LanguageServer::HandleBody(std::string_view body) {
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, which is
  // tested next, instead of throwing out of this method, which has no handler.
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    Send(ErrorResponse(nullptr, ErrorCode::kParseError, "Parse error: the body is not JSON"));
    return;
  }
  Dispatch(message);
}

// The checks run from the outside in, since looking up members needs an object. A batch, being an
// array, is refused as a whole with one error.
void LanguageServer::Dispatch(const Json& message) {
  if (!message.is_object()) {
    Send(ErrorResponse(nullptr, ErrorCode::kInvalidRequest,
                       "Invalid Request: a message must be a JSON object"));
    return;
  }
  if (IsResponse(message)) {
    Log("ignored a response: the server sends no requests");
    return;
  }
  auto id = message.find("id");
  // Presence alone makes a request: "id": null is still one, and is refused for its id rather than
  // treated as a notification.
  bool isRequest = id != message.end();
  Json replyId = isRequest && IsValidId(*id) ? *id : Json(nullptr);
  auto refuse = [&](std::string_view why) {
    Send(ErrorResponse(replyId, ErrorCode::kInvalidRequest,
                       std::string("Invalid Request: ").append(why)));
  };
  if (isRequest && !IsValidId(*id)) return refuse("the id must be a number or a string");
  // A missing member reads as null here, which differs from "2.0" and so is refused too.
  if (message.value("jsonrpc", Json()) != "2.0") return refuse("jsonrpc must be \"2.0\"");
  auto method = message.find("method");
  if (method == message.end() || !method->is_string()) return refuse("method must be a string");
  // Clients send "params": null for a method that takes none (shutdown,
  // exit); it means the same as no params at all.
  auto params = message.find("params");
  bool hasParams = params != message.end() && !params->is_null();
  Json noParams = Json::object();
  if (hasParams && !params->is_object() && !params->is_array()) {
    return refuse("params must be an object or an array");
  }
  // Refers either into the message or to the local empty object, and both outlive the handler. An
  // array gets through, but members are read by name, so a handler that needs one reports it
  // missing.
  const Json& given = hasParams ? *params : noParams;
  if (isRequest) {
    HandleRequest(*id, method->get<std::string>(), given);
  } else {
    HandleNotification(method->get<std::string>(), given);
  }
}

// Before initialize only that method passes. A second initialize is refused ahead of the shutdown
// test, so it gets its own message even after shutdown.
void LanguageServer::HandleRequest(const Json& id, const std::string& method, const Json& params) {
  if (state_ == State::kWaitingForInitialize && method != "initialize") {
    Send(ErrorResponse(id, ErrorCode::kServerNotInitialized, "Server not initialized"));
    return;
  }
  if (state_ != State::kWaitingForInitialize && method == "initialize") {
    Send(ErrorResponse(id, ErrorCode::kInvalidRequest,
                       "Invalid Request: initialize was already received"));
    return;
  }
  if (state_ == State::kShutDown) {
    Send(ErrorResponse(id, ErrorCode::kInvalidRequest, "Invalid Request: the server is shut down"));
    return;
  }
  try {
    Json result = Answer(method, params);
    // The answer was made with the memory held back for failures: it fails
    // as a request that ran out of memory does.
    if (MemoryReserve::Released()) throw std::bad_alloc();
    Send(Response(id, std::move(result)));
  } catch (const RequestError& error) {
    // RequestError does not derive from std::exception, so without its own handler it would
    // escape. std::bad_alloc does derive from it, and must therefore be caught before the general
    // case below.
    Send(ErrorResponse(id, error.Code, error.Message));
  } catch (const std::bad_alloc&) {
    // A request changes nothing, so only this one fails; what it held is
    // freed by now, and if even the error cannot be sent the server ends.
    Send(ErrorResponse(id, ErrorCode::kInternalError, "Internal error: out of memory"));
  } catch (const std::exception& error) {
    Send(ErrorResponse(id, ErrorCode::kInternalError,
                       std::string("Internal error: ").append(error.what())));
  }
}

// ViewOf runs before the feature it feeds, so a request for a document that is not open fails
// without entering the feature.
Json LanguageServer::Answer(const std::string& method, const Json& params) {
  if (method == "initialize") return Initialize(params);
  if (method == "shutdown") {
    state_ = State::kShutDown;
    // Kept apart from the state because exit overwrites that, while this flag still tells that
    // shutdown came first.
    shutdownReceived_ = true;
    return nullptr;
  }
  if (method == "textDocument/definition") return Definition(ViewOf(params), params);
  if (method == "textDocument/references") return References(ViewOf(params), params);
  if (method == "textDocument/hover") return Hover(ViewOf(params), params);
  if (method == "textDocument/completion") return Completion(ViewOf(params), params);
  if (method == "textDocument/documentSymbol") return DocumentSymbols(ViewOf(params));
  if (method == "textDocument/rename") return Rename(ViewOf(params), params);
  if (method == "textDocument/prepareRename") return PrepareRename(ViewOf(params), params);
  if (method == "textDocument/codeAction") return CodeActions(ViewOf(params), params);
  if (method == "textDocument/documentLink") return DocumentLinks(ViewOf(params));
  if (method == "textDocument/foldingRange") return FoldingRanges(ViewOf(params));
  if (method == "textDocument/semanticTokens/full") return SemanticTokens(ViewOf(params));
  if (method == "textDocument/formatting") return Formatting(ViewOf(params));
  if (method == "textDocument/rangeFormatting") return RangeFormatting(ViewOf(params), params);
  if (method == "workspace/symbol") return WorkspaceSymbols(AllViews(), params);
  throw RequestError{ErrorCode::kMethodNotFound, "Method not found: " + method};
}

// Needs both the document and its analysis, and reports either one lacking as a document that is
// not open.
SourceView LanguageServer::ViewOf(const Json& params) const {
  std::string uri = DocumentUri(params);
  auto analysis = analyses_.find(uri);
  const Document* document = documents_.Find(uri);
  if (document == nullptr || analysis == analyses_.end()) {
    throw RequestError{ErrorCode::kInvalidParams, "Invalid params: " + uri + " is not open"};
  }
  return SourceView(*document, analysis->second, encoding_);
}

std::vector<SourceView> LanguageServer::AllViews() const {
  std::vector<SourceView> views;
  for (const auto& [uri, document] : documents_.All()) {
    auto analysis = analyses_.find(uri);
    // A document without an analysis is left out rather than failing the whole request; the rest
    // come in order of URI.
    if (analysis != analyses_.end()) views.emplace_back(document, analysis->second, encoding_);
  }
  return views;
}

void LanguageServer::HandleNotification(const std::string& method, const Json& params) {
  // Tested before the state, so exit also works before initialize and after shutdown.
  if (method == "exit") {
    state_ = State::kExited;
    return;
  }
  if (state_ != State::kRunning) {
    Log("ignored " + method + ": the server is not running");
    return;
  }
  try {
    if (method == "textDocument/didOpen") {
      DidOpen(params);
    } else if (method == "textDocument/didChange") {
      DidChange(params);
    } else if (method == "textDocument/didClose") {
      DidClose(params);
    } else if (method != "initialized" && method != "textDocument/didSave" &&
               !method.starts_with("$/")) {
      // The notifications that need no work, and those starting with "$/", are passed over without
      // a log line.
      Log("ignored the unknown notification " + method);
    }
  } catch (const RequestError& error) {
    // A notification has no id to reply to, so the log is the only place its failure shows.
    Log("ignored " + method + ": " + error.Message);
  } catch (const std::bad_alloc&) {
    // A change half made leaves the server's copy of the document other
    // than the client's: the server ends, and the client may start it anew.
    throw;
  } catch (const std::exception& error) {
    Log("ignored " + method + ": " + error.what());
  }
}

Json LanguageServer::Initialize(const Json& params) {
  encoding_ = NegotiateEncoding(params);
  // The server runs from here on, not from the later "initialized" notification, which changes
  // nothing.
  state_ = State::kRunning;
  // Reports the encoding just chosen, which later requests and changes use to turn positions into
  // offsets.
  return InitializeResult(encoding_);
}

void LanguageServer::Send(const Json& message) {
  toClient_(Serialize(message));
}

void LanguageServer::Log(std::string_view text) {
  // Adds the prefix and line end, so callers pass bare text: "ignored x" is written as "kolt-lsp:
  // ignored x" and a newline.
  log_.Write(std::string("kolt-lsp: ").append(text).append("\n"));
}

}  // namespace kolt::lsp
