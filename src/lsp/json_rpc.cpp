// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/json_rpc.h"

#include <limits>

namespace kolt::lsp {
namespace {

// Builds the JSON-RPC messages the server sends and reads typed members out of the params it
// receives. The readers rest on one another: OptionalMember looks a key up, Member insists on it,
// and the typed ones check the kind of value. A failed check ends in Refuse, whose RequestError
// becomes an error reply for a request or a log line for a notification.
[[noreturn]] void Refuse(std::string_view key, std::string_view what) {
  throw RequestError{ErrorCode::kInvalidParams,
                     std::string("Invalid params: ").append(key).append(" ").append(what)};
}

// Accepts 0 to 4294967295; -1, 4294967296 and 1.0 are all refused. The bounds are tested on the
// 64-bit value, before narrowing could wrap it.
std::uint32_t Unsigned(const Json& value, std::string_view key) {
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
      value.get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    Refuse(key, "must be an unsigned integer");
  }
  return value.get<std::uint32_t>();
}

}  // namespace

Json Response(const Json& id, Json result) {
  return Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json ErrorResponse(const Json& id, ErrorCode code, std::string_view message) {
  return Json{{"jsonrpc", "2.0"},
              {"id", id},
              {"error", {{"code", static_cast<int>(code)}, {"message", message}}}};
}

Json Notification(std::string_view method, Json params) {
  return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

std::string Serialize(const Json& message) {
  // Compact output on one line; without the replace handler, dump would throw on bytes that are
  // not UTF-8.
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Null, an absent key and a parent that is no object all give nullptr, so lookups can be chained.
// The pointer leads into the object and lives no longer than it.
const Json* OptionalMember(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

const Json& Member(const Json& object, std::string_view key) {
  const Json* member = OptionalMember(object, key);
  if (member == nullptr) Refuse(key, "is missing");
  return *member;
}

std::string StringMember(const Json& object, std::string_view key) {
  const Json& member = Member(object, key);
  if (!member.is_string()) Refuse(key, "must be a string");
  return member.get<std::string>();
}

std::int64_t IntegerMember(const Json& object, std::string_view key) {
  const Json& member = Member(object, key);
  if (!member.is_number_integer()) Refuse(key, "must be an integer");
  return member.get<std::int64_t>();
}

TextPosition PositionMember(const Json& object, std::string_view key) {
  const Json& position = Member(object, key);
  if (!position.is_object()) Refuse(key, "must be a position");
  // An error inside the position names "line" or "character", not the key of the position itself.
  return {Unsigned(Member(position, "line"), "line"),
          Unsigned(Member(position, "character"), "character")};
}

std::string DocumentUri(const Json& params) {
  const Json& document = Member(params, "textDocument");
  return StringMember(document, "uri");
}

}  // namespace kolt::lsp
