/*
 * Checks and decodes UTF-8 sequences of two to four bytes. Utf8SequenceLength must come first:
 * DecodeUtf8Sequence checks nothing and needs exactly the bytes of one well-formed sequence. ASCII
 * bytes count as no sequence and give length 0.
 */
#include "inspect/utf8_sequence.h"

namespace kolt {
namespace {

unsigned char ByteAt(std::string_view bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The range the second byte must lie in after a lead byte, which excludes
// overlong forms, surrogates and values beyond U+10FFFF.
struct LeadByte {
  std::size_t length;
  unsigned char secondLow;
  unsigned char secondHigh;
};

LeadByte DescribeLead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  // 0xE0 and 0xED have narrower ranges and must be tested before this line, whose range takes in
  // 0xED.
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  LeadByte lead = DescribeLead(ByteAt(bytes, 0));
  // The size is checked before any later byte is read.
  if (lead.length == 0 || bytes.size() < lead.length) return 0;
  unsigned char second = ByteAt(bytes, 1);
  if (second < lead.secondLow || second > lead.secondHigh) return 0;
  for (std::size_t i = 2; i < lead.length; ++i) {
    if (!IsContinuation(ByteAt(bytes, i))) return 0;
  }
  return lead.length;
}

char32_t DecodeUtf8Sequence(std::string_view sequence) {
  static constexpr unsigned char kLeadMasks[] = {0, 0, 0x1F, 0x0F, 0x07};
  // The size picks the mask, so it must be 2 to 4. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
  // 0x29 gives 0xE9.
  char32_t value = ByteAt(sequence, 0) & kLeadMasks[sequence.size()];
  for (std::size_t i = 1; i < sequence.size(); ++i)
    value = (value << 6) | (ByteAt(sequence, i) & 0x3F);
  return value;
}

}  // namespace kolt
