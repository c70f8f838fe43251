// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMMON_LITTLE_ENDIAN_H_
#define KOLT_COMMON_LITTLE_ENDIAN_H_

#include <cstdint>

namespace kolt {

// Every record that reaches a file is packed and little-endian, whatever the
// machine: fields are encoded byte by byte, never by copying a struct.
inline void EncodeFixed16(unsigned char* out, std::uint16_t value) {
  out[0] = static_cast<unsigned char>(value & 0xFF);
  out[1] = static_cast<unsigned char>(value >> 8);
}

inline void EncodeFixed32(unsigned char* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

inline std::uint16_t DecodeFixed16(const unsigned char* in) {
  return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

inline std::uint32_t DecodeFixed32(const unsigned char* in) {
  return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
         (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

}  // namespace kolt

#endif  // KOLT_COMMON_LITTLE_ENDIAN_H_
