// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "layout/character_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kolt {
namespace {

// The text as the viewer shows it, in UTF-8, with "|" between characters so
// that a test sees where each one ends.
std::string ShownCharacters(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    // The decoder gets all of the remaining text, since it needs the bytes that follow to tell a
    // complete sequence from a cut one. ByteCount must be at least 1, or this loop would not end.
    DecodedCharacter decoded = DecodeTextCharacter(text);
    if (!shown.empty()) shown += '|';
    AppendUtf8(shown, decoded.Glyph);
    text.remove_prefix(decoded.ByteCount);
  }
  return shown;
}

// A sequence that isn't valid gives up one byte at a time: E2 82 78 shows E2 as Γ, then 82 as é,
// then x. C2 85 is well-formed UTF-8 for a C1 control, yet it is expected as two code page
// characters.
TEST(CharacterDecodingTest, ValidUtf8IsShownAsUtf8AndEveryOtherByteAsCodePage437) {
  struct Case {
    const char* Name;
    // A std::string and not a pointer, because the NUL case needs its length given; a C string
    // would end at its first byte.
    std::string Bytes;
    std::string Shown;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: \xC3 followed
  // directly by A would be read as one longer escape. In the last case DA has no continuation byte
  // after it and becomes ┌, while C4 BF is a valid pair and becomes Ŀ.
  const Case cases[] = {
      {"ASCII", "Ab 1~", "A|b| |1|~"},
      {"two-byte sequence", "caf\xC3\xA9", "c|a|f|é"},
      {"three-byte sequence", "\xE2\x82\xAC", "€"},
      {"four-byte sequence", "\xF0\x9F\x98\x80", "😀"},
      {"code page 437 letter", "caf\x82", "c|a|f|é"},
      {"code page 437 box line", "\xB3 \xC4\xC4", "│| |─|─"},
      {"lead byte at the end", "a\xC3", "a|├"},
      {"lead byte before ASCII",
       "\xC3"
       "A",
       "├|A"},
      {"truncated three-byte sequence",
       "\xE2\x82"
       "x",
       "Γ|é|x"},
      {"overlong encoding of /", "\xC0\xAF", "└|»"},
      {"overlong three-byte sequence", "\xE0\x80\xAF", "α|Ç|»"},
      {"surrogate", "\xED\xA0\x80", "φ|á|Ç"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "⌠|É|Ç|Ç"},
      {"lone continuation byte", "\x80", "Ç"},
      {"cross-reference blank",
       "a\xFF"
       "b",
       "a| |b"},
      {"C1 control as UTF-8", "\xC2\x85", "┬|à"},
      {"control bytes", "\x01\x09\x1B", "☺|○|←"},
      {"NUL and DEL", std::string("\0\x7F", 2), " |⌂"},
      {"valid UTF-8 wins over code page 437", "\xDA\xC4\xBF", "┌|Ŀ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownCharacters(c.Bytes), c.Shown) << c.Name;
  }
}

TEST(CharacterDecodingTest, CodePage437TableMatchesTheCodePage) {
  std::string controls;
  // Starts at 1; byte 0, like 7F, is covered by the NUL and DEL case above.
  for (int byte = 0x01; byte < 0x20; ++byte) {
    AppendUtf8(controls, Cp437Character(static_cast<std::uint8_t>(byte)));
  }
  EXPECT_EQ(controls, "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");

  std::string upper;
  // The counter is an int because a std::uint8_t would wrap from FF to 0 and never end the loop.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    AppendUtf8(upper, Cp437Character(static_cast<std::uint8_t>(byte)));
  }
  EXPECT_EQ(upper,
            "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
            "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
            "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");

  for (int byte = 0x20; byte < 0x7F; ++byte) {
    EXPECT_EQ(Cp437Character(static_cast<std::uint8_t>(byte)), static_cast<char32_t>(byte));
  }
}

TEST(CharacterDecodingTest, WideCharactersTakeTwoColumns) {
  const std::pair<char32_t, int> cases[] = {
      {U'A', 1}, {U'é', 1}, {U'─', 1}, {U'中', 2}, {U'가', 2}, {U'ア', 2}, {U'😀', 2},
  };
  for (auto [glyph, columns] : cases) {
    // The cast makes a failure print the code point as a number.
    EXPECT_EQ(DisplayColumns(glyph), columns) << static_cast<std::uint32_t>(glyph);
  }
}

}  // namespace
}  // namespace kolt
