// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/input_encoding.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/short_string.h"
#include "common/text_encoding.h"

namespace kolt {
namespace {

// Turns input bytes into UTF-8 text, and UTF-8 text into the bytes of a chosen encoding. Both ways
// copy ASCII as it is, so the work lies in bytes of 0x80 and above: for Latin-1 and code page 437,
// DecodeInput maps them through CharacterOf and EncodeText finds them again through ByteOf. UTF-8
// input is only checked, not converted. A failure gives the place of the first offending character
// and no partial text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string HexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// A Latin-1 byte is its own code point: 0xE9 is U+00E9. Callers deal with UTF-8 beforehand, since
// any encoding but Latin-1 is read here as code page 437.
char32_t CharacterOf(unsigned char byte, InputEncoding encoding) {
  if (byte < 0x80 || encoding == InputEncoding::kLatin1) return byte;
  return Cp437Character(byte);
}

// The byte of 0x80 or above that decodes to the character, or 0.
unsigned char ByteOf(char32_t character, InputEncoding encoding) {
  if (encoding == InputEncoding::kLatin1) {
    return character >= 0x80 && character <= 0xFF ? static_cast<unsigned char>(character) : 0;
  }
  // Built on the first call that needs it and then kept. The index is the byte less 0x80, so
  // U+00E9, found at index 2, gives 0x82.
  static const std::array<char32_t, 128> kUpperHalf = [] {
    std::array<char32_t, 128> characters{};
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
      characters[byte - 0x80] = Cp437Character(static_cast<std::uint8_t>(byte));
    }
    return characters;
  }();
  auto found = std::find(kUpperHalf.begin(), kUpperHalf.end(), character);
  return found == kUpperHalf.end()
             ? 0
             : static_cast<unsigned char>(0x80 + (found - kUpperHalf.begin()));
}

}  // namespace

std::optional<InputEncoding> InputEncodingNamed(std::string_view name) {
  if (name == "utf-8" || name == "utf8" || name == "UTF-8") return InputEncoding::kUtf8;
  if (name == "latin1" || name == "latin-1" || name == "iso-8859-1") return InputEncoding::kLatin1;
  if (name == "cp437") return InputEncoding::kCp437;
  return std::nullopt;
}

std::string_view InputEncodingTitle(InputEncoding encoding) {
  switch (encoding) {
    case InputEncoding::kUtf8:
      return "UTF-8";
    case InputEncoding::kLatin1:
      return "Latin-1";
    case InputEncoding::kCp437:
      break;
  }
  return "code page 437";
}

Result<std::string> DecodeInput(std::string_view bytes, InputEncoding encoding,
                                std::string_view option) {
  if (encoding != InputEncoding::kUtf8) {
    std::string text;
    // A first guess at the room: a byte of 0x80 or above becomes two or three bytes of UTF-8, and
    // the string grows further where there are many.
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
      auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) {
        text += c;
      } else {
        AppendUtf8(text, CharacterOf(byte, encoding));
      }
    }
    return text;
  }
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    // substr stops at the end of the input, so a character cut off there is judged by the bytes
    // that are left.
    std::size_t length = Utf8SequenceLength(bytes.substr(at, 4));
    if (length == 0) {
      auto line =
          std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
      return Status{
          StatusCode::kRejected,
          JoinString({"not UTF-8: the byte ", HexByte(static_cast<unsigned char>(bytes[at])),
                      " on line ", std::to_string(line),
                      " is not part of a UTF-8 character (name the file's encoding with ", option,
                      " latin1 or cp437)"}),
          0};
    }
    at += length;
  }
  return std::string(bytes);
}

std::variant<std::string, UnencodableCharacter> EncodeText(std::string_view text,
                                                           InputEncoding encoding) {
  if (encoding == InputEncoding::kUtf8) {
    // Copied as it is; only the other encodings go through the text character by character.
    return std::variant<std::string, UnencodableCharacter>(std::in_place_index<0>, text);
  }
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      bytes += text[at++];
      continue;
    }
    std::size_t length = Utf8SequenceLength(text.substr(at, 4));
    char32_t character = length == 0 ? U'\uFFFD' : DecodeUtf8Sequence(text.substr(at, length));
    unsigned char byte = length == 0 ? 0 : ByteOf(character, encoding);
    // 0 can stand for no byte because a NUL is ASCII and was copied above. For an "a" followed by
    // U+20AC in Latin-1, this returns U+20AC with offset 1, where the character begins in the
    // UTF-8 text.
    if (byte == 0) return UnencodableCharacter{character, at};
    bytes += static_cast<char>(byte);
    at += length;
  }
  return std::variant<std::string, UnencodableCharacter>(std::in_place_index<0>, std::move(bytes));
}

}  // namespace kolt
