// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/text_encoding.h"

#include <array>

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

unsigned char ByteAt(std::string_view bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

bool IsContinuation(unsigned char byte) {
  // Continuation bytes have the top two bits 10; the low six carry data.
  return (byte & 0xC0) == 0x80;
}

// The range the second byte must lie in after a lead byte, which excludes
// overlong forms, surrogates and values beyond U+10FFFF.
struct LeadByte {
  // The whole sequence in bytes, lead included; 0 when the byte cannot lead one.
  std::size_t Length;
  unsigned char SecondLow;
  unsigned char SecondHigh;
};

LeadByte DescribeLead(unsigned char lead) {
  // 0xC0 and 0xC1 are left out: they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  // A lower second byte would be overlong: E0 A0 80 is U+0800, the first character that needs
  // three bytes.
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  // Tested before the general three-byte range, which also holds 0xED. Stopping at 0x9F shuts out
  // the surrogates, U+D800 to U+DFFF.
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  // F0 90 80 80 is U+10000, the first character that needs four bytes.
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  // F4 8F BF BF is U+10FFFF, the last code point.
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  // ASCII, stray continuation bytes, 0xC0, 0xC1 and 0xF5 upwards end here.
  return {0, 0, 0};
}

}  // namespace

char32_t Cp437Character(std::uint8_t byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte < 0x7F) return byte;
  // 0x7F takes index 0 and 0xFF index 128, the last of the 129 entries.
  return kUpperHalf[byte - 0x7F];
}

std::size_t Utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  LeadByte lead = DescribeLead(ByteAt(bytes, 0));
  // The size is checked before any later byte is read. Bytes after the sequence are allowed and
  // ignored.
  if (lead.Length == 0 || bytes.size() < lead.Length) return 0;
  unsigned char second = ByteAt(bytes, 1);
  if (second < lead.SecondLow || second > lead.SecondHigh) return 0;
  // The second byte has passed its narrower range above; the rest need only be continuation bytes.
  for (std::size_t i = 2; i < lead.Length; ++i) {
    if (!IsContinuation(ByteAt(bytes, i))) return 0;
  }
  return lead.Length;
}

char32_t DecodeUtf8Sequence(std::string_view sequence) {
  // Indexed by sequence length, to strip the length marker from the lead byte. The caller must
  // pass exactly one sequence of 2 to 4 bytes, such as Utf8SequenceLength measured, since nothing
  // is checked here.
  static constexpr unsigned char kLeadMasks[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t value = ByteAt(sequence, 0) & kLeadMasks[sequence.size()];
  // Each step adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
  for (std::size_t i = 1; i < sequence.size(); ++i)
    value = (value << 6) | (ByteAt(sequence, i) & 0x3F);
  return value;
}

void AppendUtf8Sequence(std::string& out, char32_t glyph) {
  auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  // A value below 0x80 would come out here as an overlong pair, so AppendUtf8 handles those
  // itself. U+00E9 gives C3 A9.
  if (glyph < 0x800) {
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
