// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMMON_INPUT_ENCODING_H_
#define KOLT_COMMON_INPUT_ENCODING_H_

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/status.h"

namespace kolt {

// The encodings of the texts that tools read besides UTF-8: Latin-1 and
// code page 437, in which older help sources are written.
enum class InputEncoding { kUtf8, kLatin1, kCp437 };

// "utf-8", "latin1", "cp437" and their other spellings.
std::optional<InputEncoding> InputEncodingNamed(std::string_view name);
// "UTF-8", "Latin-1", "code page 437", for messages.
std::string_view InputEncodingTitle(InputEncoding encoding);

// A file's bytes as UTF-8 text: UTF-8 is checked (a byte-order mark
// dropped), Latin-1 and code page 437 converted. For bytes that are not
// UTF-8, kRejected with the reason: the line of the first bad byte and how
// to name the file's encoding with the tool's option (`option`,
// "--input-encoding").
Result<std::string> DecodeInput(std::string_view bytes, InputEncoding encoding,
                                std::string_view option);

// The first character of UTF-8 text that an encoding has no byte for, or
// that is no UTF-8 (then U+FFFD).
struct UnencodableCharacter {
  char32_t Character = 0;
  std::size_t Offset = 0;
};

// UTF-8 text in the encoding (UTF-8 stays as it is): each character as the
// byte that decodes to it, ASCII as itself.
std::variant<std::string, UnencodableCharacter> EncodeText(std::string_view text,
                                                           InputEncoding encoding);

}  // namespace kolt

#endif  // KOLT_COMMON_INPUT_ENCODING_H_
