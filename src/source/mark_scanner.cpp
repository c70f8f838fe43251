// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/mark_scanner.h"

#include <cstring>

namespace kolt {
namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

}  // namespace

std::optional<ScannedMark> MarkScanner::Next() {
  const std::size_t size = line_.size();
  if (from_ >= size) return std::nullopt;
  const char* bytes = line_.data();
  const void* brace = std::memchr(bytes + from_, '{', size - from_);
  if (brace == nullptr) {
    from_ = size;
    return std::nullopt;
  }
  ScannedMark found;
  const auto open = static_cast<std::size_t>(static_cast<const char*>(brace) - bytes);
  found.Open = open;
  if (open + 1 < size && bytes[open + 1] == '{') {
    found.Syntax = MarkSyntax::kDoubledBrace;
    from_ = open + 3;
    return found;
  }
  // One pass over the mark's own bytes finds its colon and its close: a
  // line of many marks is scanned once, not once a mark.
  std::size_t at = open + 1;
  for (; at < size && bytes[at] != '}'; ++at) {
    if (bytes[at] == ':' && found.Colon == kNotFound) found.Colon = at;
  }
  if (at == size) {
    found.Syntax = MarkSyntax::kUnterminated;
    from_ = size;
  } else {
    found.Close = at;
    from_ = at + 1;
  }
  return found;
}

}  // namespace kolt
