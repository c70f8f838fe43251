// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/text_source.h"

#include <optional>
#include <string>

#include "common/text_encoding.h"

namespace kolt {
namespace {

// The first byte that keeps the source from being UTF-8 text, if any.
std::optional<std::size_t> FirstNonText(std::string_view source) {
  for (std::size_t i = 0; i < source.size(); ++i) {
    auto byte = static_cast<unsigned char>(source[i]);
    if (byte == 0) return i;
    if (byte < 0x80) continue;
    std::size_t length = Utf8SequenceLength(source.substr(i, 4));
    if (length == 0) return i;
    i += length - 1;
  }
  return std::nullopt;
}

}  // namespace

Status RequireRewritableText(std::string_view source, std::size_t offset) {
  std::optional<std::size_t> at = FirstNonText(source);
  if (!at) return OkStatus();
  return Status{StatusCode::kRefused,
                "not UTF-8 text (byte " + std::to_string(offset + *at + 1) +
                    " is no part of a UTF-8 character, or a NUL): nothing is changed",
                0};
}

}  // namespace kolt
