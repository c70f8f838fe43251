// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMMON_TEXT_ENCODING_H_
#define KOLT_COMMON_TEXT_ENCODING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kolt {

// Help texts are raw bytes: newer ones are written in UTF-8, older ones in
// code page 437, the character set of the text-mode consoles whose viewers
// show help files. Tools that show text take each well-formed UTF-8 sequence
// as one character and any other byte as its code page 437 character.

// The character code page 437 shows for a byte: the graphic characters of
// the control bytes (0x01 is a smiling face; byte 0 shows as a blank), ASCII,
// then accented letters, box drawing, Greek letters and signs. 0xFF is the
// no-break space.
char32_t Cp437Character(std::uint8_t byte);

// The length of the well-formed UTF-8 sequence of a character of 0x80 or
// above at the start of the bytes, or 0 when they do not start with one
// (a stray continuation byte, an overlong form, a surrogate, a value beyond
// U+10FFFF, or a sequence cut short).
std::size_t Utf8SequenceLength(std::string_view bytes);

// The character a well-formed sequence encodes.
char32_t DecodeUtf8Sequence(std::string_view sequence);

// Appends the UTF-8 bytes of a character of 0x80 or above.
void AppendUtf8Sequence(std::string& out, char32_t glyph);

// Appends the character's UTF-8 bytes. Inline for ASCII, which most texts
// are made of, one character at a time.
inline void AppendUtf8(std::string& out, char32_t glyph) {
  if (glyph < 0x80) {
    out.push_back(static_cast<char>(glyph));
    return;
  }
  AppendUtf8Sequence(out, glyph);
}

}  // namespace kolt

#endif  // KOLT_COMMON_TEXT_ENCODING_H_
