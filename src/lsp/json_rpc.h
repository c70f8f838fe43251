// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_JSON_RPC_H_
#define KOLT_LSP_JSON_RPC_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lsp/text_lines.h"

namespace kolt::lsp {

using Json = nlohmann::json;

// The error codes the server answers with.
enum class ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestFailed = -32803,
};

// Thrown by a request's handler to answer with an error instead of a
// result; the dispatcher catches it. It never leaves the server.
struct RequestError {
  ErrorCode Code = ErrorCode::kInternalError;
  std::string Message;
};

Json Response(const Json& id, Json result);
Json ErrorResponse(const Json& id, ErrorCode code, std::string_view message);
Json Notification(std::string_view method, Json params);

// Text of a message body. Bytes that are no UTF-8 become U+FFFD, so that a
// body is always valid JSON.
std::string Serialize(const Json& message);

// Reading a request's params: each throws RequestError(kInvalidParams)
// naming the member that is missing or of the wrong type.
const Json& Member(const Json& object, std::string_view key);
const Json* OptionalMember(const Json& object, std::string_view key);
std::string StringMember(const Json& object, std::string_view key);
std::int64_t IntegerMember(const Json& object, std::string_view key);
TextPosition PositionMember(const Json& object, std::string_view key);
// params.textDocument.uri
std::string DocumentUri(const Json& params);

}  // namespace kolt::lsp

#endif  // KOLT_LSP_JSON_RPC_H_
