// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "layout/character_decoding.h"

#include <array>

namespace kolt {
namespace {

// Takes one character off the front of the text and reports its bytes, so that a caller can step
// on by ByteCount and ask for the glyph's columns separately.
constexpr std::uint8_t kCrossRefBlank = 0xFF;

bool IsControl(char32_t glyph) {
  return glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0);
}

}  // namespace

DecodedCharacter DecodeTextCharacter(std::string_view text) {
  auto lead = static_cast<std::uint8_t>(text.front());
  // No UTF-8 sequence holds this byte, so testing it first hides none.
  if (lead == kCrossRefBlank) return {U' ', 1};
  std::size_t length = Utf8SequenceLength(text);
  if (length != 0) {
    char32_t glyph = DecodeUtf8Sequence(text.substr(0, length));
    // C2 85 decodes to U+0085, a control, so C2 alone is taken here and 85 is left for the next
    // call.
    if (!IsControl(glyph)) return {glyph, static_cast<std::uint8_t>(length)};
  }
  return {Cp437Character(lead), 1};
}

int DisplayColumns(char32_t glyph) {
  struct Range {
    char32_t First;
    char32_t Last;
  };
  static constexpr std::array<Range, 15> kWide = {{
      {0x1100, 0x115F},
      {0x2E80, 0x303E},
      {0x3041, 0x33FF},
      {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF},
      {0xAC00, 0xD7A3},
      {0xF900, 0xFAFF},
      {0xFE30, 0xFE4F},
      {0xFF00, 0xFF60},
      {0xFFE0, 0xFFE6},
      {0x1F300, 0x1F64F},
      {0x1F900, 0x1F9FF},
      {0x20000, 0x2FFFD},
      {0x30000, 0x3FFFD},
  }};
  // Spares lower glyphs the scan; the table's first range must stay its lowest.
  if (glyph < kWide.front().First) return 1;
  for (const Range& range : kWide) {
    if (glyph >= range.First && glyph <= range.Last) return 2;
  }
  return 1;
}

}  // namespace kolt
