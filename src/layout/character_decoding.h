// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LAYOUT_CHARACTER_DECODING_H_
#define KOLT_LAYOUT_CHARACTER_DECODING_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_encoding.h"

namespace kolt {

// Help texts are raw bytes: newer ones are written in UTF-8, older ones in
// code page 437. A viewer takes each valid UTF-8 sequence as one character
// and each byte that is not part of one as a code page 437 character.

struct DecodedCharacter {
  char32_t Glyph = U' ';
  std::uint8_t ByteCount = 1;  // bytes of the text that the character takes
};

// The character that the text starts with, as the viewer shows it; the text
// must not be empty. A valid UTF-8 sequence of two to four bytes gives its
// character, unless that is a control character; any other byte gives its
// code page 437 character, except 0xFF (the blank inside a cross-reference),
// which shows as a blank.
DecodedCharacter DecodeTextCharacter(std::string_view text);

// Screen columns a character takes: 2 for the wide characters of East Asian
// scripts and emoji, 1 for every other.
int DisplayColumns(char32_t glyph);

}  // namespace kolt

#endif  // KOLT_LAYOUT_CHARACTER_DECODING_H_
