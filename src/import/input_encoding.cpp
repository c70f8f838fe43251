// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/input_encoding.h"

#include <algorithm>
#include <cstdio>

#include "common/short_string.h"
#include "common/text_encoding.h"

namespace kolt {
namespace {

// Maps an encoding's name to its value and a file's bytes to UTF-8 text. Latin-1 and code page 437
// are converted byte by byte with no way to refuse; UTF-8 is checked sequence by sequence and
// copied as it stands, less its mark. Both alternatives of the result are strings, so the index
// alone tells them apart: 0 is the text, 1 the reason for refusing.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string HexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

std::optional<InputEncoding> InputEncodingNamed(std::string_view name) {
  // The match is exact, case included: "UTF-8" is known, "Utf-8" and "LATIN1" give nullopt.
  if (name == "utf-8" || name == "utf8" || name == "UTF-8") return InputEncoding::kUtf8;
  if (name == "latin1" || name == "latin-1" || name == "iso-8859-1") return InputEncoding::kLatin1;
  if (name == "cp437") return InputEncoding::kCp437;
  return std::nullopt;
}

std::variant<std::string, std::string> DecodeInput(std::string_view bytes, InputEncoding encoding) {
  if (encoding != InputEncoding::kUtf8) {
    std::string text;
    // Room to grow: a byte from 0x80 up takes two bytes or more in UTF-8, as Latin-1 0xE9 becomes
    // C3 A9.
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
      auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) {
        text += c;
      } else {
        AppendUtf8(text,
                   encoding == InputEncoding::kLatin1 ? char32_t{byte} : Cp437Character(byte));
      }
    }
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(text));
  }
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    // Four bytes is the longest UTF-8 sequence; near the end substr hands over fewer.
    std::size_t length = Utf8SequenceLength(bytes.substr(at, 4));
    if (length == 0) {
      auto line =
          std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
      return std::variant<std::string, std::string>(
          std::in_place_index<1>,
          JoinString({"not UTF-8: the byte ", HexByte(static_cast<unsigned char>(bytes[at])),
                      " on line ", std::to_string(line),
                      " is not part of a UTF-8 character (name the file's encoding with "
                      "--input-encoding latin1 or cp437)"}));
    }
    at += length;
  }
  return std::variant<std::string, std::string>(std::in_place_index<0>, std::string(bytes));
}

}  // namespace kolt
