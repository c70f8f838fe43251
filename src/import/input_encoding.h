// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_INPUT_ENCODING_H_
#define KOLT_IMPORT_INPUT_ENCODING_H_

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kolt {

enum class InputEncoding { kUtf8, kLatin1, kCp437 };

std::optional<InputEncoding> InputEncodingNamed(std::string_view name);

// A Markdown file's bytes as UTF-8 text: UTF-8 is checked (a byte-order
// mark dropped), Latin-1 and code page 437 converted. For bytes that are
// not UTF-8, the reason, with the line of the first bad byte.
std::variant<std::string, std::string> DecodeInput(std::string_view bytes, InputEncoding encoding);

}  // namespace kolt

#endif  // KOLT_IMPORT_INPUT_ENCODING_H_
