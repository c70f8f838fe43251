/*
 * Takes text apart one character at a time for the screen, and writes characters back as UTF-8.
 * Decoding tries strict UTF-8 first and, when the bytes do not form a displayable character, shows
 * the lead byte alone as its code page 437 glyph, so any nonempty input gives a glyph and moves on
 * by at least one byte. The caller advances by the returned byte count and asks for the glyph's
 * width separately. Nothing is kept between calls.
 */
#include "viewer/character_decoding.h"

#include <array>
#include <utility>

namespace kolt {
namespace {

// Code page 437 above the ASCII printables: 0x7F, then 0x80 to 0xFF.
constexpr std::array<char32_t, 129> kUpperHalf = {
    U'\u2302',  // 0x7F
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The graphic characters of the control bytes 0x00 to 0x1F.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// 0xFF occurs in no UTF-8 sequence, so it can be tested before decoding without hiding a real
// character. As code page 437 it would give U+00A0; here it becomes a plain space.
constexpr std::uint8_t kCrossRefBlank = 0xFF;

bool IsContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The range the second byte of a sequence must fall in: narrower after the
// lead bytes whose sequences would otherwise be overlong, surrogates or
// beyond U+10FFFF.
std::pair<std::uint8_t, std::uint8_t> SecondByteRange(std::uint8_t lead) {
  // Without these limits E0 80 80 would pass as an overlong zero, ED A0 80 as the surrogate U+D800
  // and F4 90 80 80 as 0x110000.
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return {0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {0x80, 0xBF};
  }
}

// Bytes in the sequence a lead byte starts, or 0 for a byte that starts none.
std::uint8_t SequenceLength(std::uint8_t lead) {
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. ASCII itself
  // also gives 0, and reaches the screen through Cp437Character, which returns 0x20 to 0x7E
  // unchanged.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The character of the valid UTF-8 sequence at the start of the text, or 0.
char32_t DecodeUtf8Sequence(std::string_view text, std::uint8_t length) {
  // The size test must come before the second byte is read, as the text may end inside a sequence.
  if (length == 0 || text.size() < length) return 0;
  auto lead = static_cast<std::uint8_t>(text[0]);
  auto [low, high] = SecondByteRange(lead);
  auto second = static_cast<std::uint8_t>(text[1]);
  if (second < low || second > high) return 0;
  // The shift leaves the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07
  // for four. C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
  char32_t glyph = lead & (0x7F >> length);
  for (std::uint8_t i = 1; i < length; ++i) {
    auto byte = static_cast<std::uint8_t>(text[i]);
    if (!IsContinuation(byte)) return 0;
    glyph = (glyph << 6) | (byte & 0x3F);
  }
  // Never 0 here, since the smallest character a valid sequence of two or more bytes can hold is
  // U+0080; so 0 is free to mean failure.
  return glyph;
}

bool IsControl(char32_t glyph) {
  return glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0);
}

}  // namespace

char32_t Cp437Character(std::uint8_t byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte < 0x7F) return byte;
  return kUpperHalf[byte - 0x7F];
}

// The text must not be empty. A valid sequence for a control character is refused too: C2 85 comes
// out as U+252C for the first byte and, on the next call, U+00E0 for the second.
DecodedCharacter DecodeTextCharacter(std::string_view text) {
  auto lead = static_cast<std::uint8_t>(text.front());
  if (lead == kCrossRefBlank) return {U' ', 1};
  std::uint8_t length = SequenceLength(lead);
  char32_t glyph = DecodeUtf8Sequence(text, length);
  if (glyph != 0 && !IsControl(glyph)) return {glyph, length};
  return {Cp437Character(lead), 1};
}

// Gives 2 for the wide ranges, both ends included, and 1 for everything else; no glyph counts as 0
// columns.
int DisplayColumns(char32_t glyph) {
  struct Range {
    char32_t first;
    char32_t last;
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
  for (const Range& range : kWide) {
    if (glyph >= range.first && glyph <= range.last) return 2;
  }
  return 1;
}

// Picks the shortest form by the size of the glyph, then puts six bits in each byte after the
// lead: U+2502 becomes E2 94 82. The glyph is taken to be a valid code point.
void AppendUtf8(std::string& out, char32_t glyph) {
  auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (glyph < 0x80) {
    put(glyph);
  } else if (glyph < 0x800) {
    put(0xC0 | (glyph >> 6));
    put(0x80 | (glyph & 0x3F));
  } else if (glyph < 0x10000) {
    put(0xE0 | (glyph >> 12));
    put(0x80 | ((glyph >> 6) & 0x3F));
    put(0x80 | (glyph & 0x3F));
  } else {
    put(0xF0 | (glyph >> 18));
    put(0x80 | ((glyph >> 12) & 0x3F));
    put(0x80 | ((glyph >> 6) & 0x3F));
    put(0x80 | (glyph & 0x3F));
  }
}

}  // namespace kolt
