// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_CROSS_REF_ENTRY_H_
#define KOLT_HELPFORMAT_CROSS_REF_ENTRY_H_

#include <cstdint>

#include "common/little_endian.h"
#include "helpformat/help_file_format.h"

namespace kolt {

// One cross-reference of a topic. The compiler puts the reference's 1-based
// number within its topic into RefValue; the handler writes the target's
// context number to the file in its place. After a load: the stored value.
struct CrossRefEntry {
  std::uint16_t RefValue = 0;
  std::int16_t Offset = 0;  // 1-based position of the first shown byte in the topic's text
  std::uint8_t Length = 0;  // number of shown bytes

  // Whether an entry read from a file leads anywhere: the placeholder
  // stands for a name that was never defined.
  bool Resolved() const { return RefValue != kUndefinedRefValue; }

  friend bool operator==(const CrossRefEntry&, const CrossRefEntry&) = default;
};

// The 5 stored bytes of an entry; the 3 after the reference value are its
// "tail", which follows the handler's 2 bytes.
inline void EncodeCrossRefTail(unsigned char* out, const CrossRefEntry& entry) {
  EncodeFixed16(out, static_cast<std::uint16_t>(entry.Offset));
  out[2] = entry.Length;
}

inline void EncodeCrossRefEntry(unsigned char* out, const CrossRefEntry& entry) {
  EncodeFixed16(out, entry.RefValue);
  EncodeCrossRefTail(out + kCrossRefValueLength, entry);
}

inline CrossRefEntry DecodeCrossRefEntry(const unsigned char* in) {
  return CrossRefEntry{DecodeFixed16(in), static_cast<std::int16_t>(DecodeFixed16(in + 2)), in[4]};
}

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_CROSS_REF_ENTRY_H_
