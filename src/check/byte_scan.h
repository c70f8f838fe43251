// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_BYTE_SCAN_H_
#define KOLT_CHECK_BYTE_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kolt::check {

// Scans that pass over plain text eight bytes at a time: most of a help
// source is printable ASCII that no check looks at twice.

namespace byte_scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// A high bit in every byte of `word` that is 0 (and maybe in some bytes
// above such a byte, which a byte-wise look then sorts out).
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
  return (word - kOnes) & ~word & kHighBits;
}

constexpr std::uint64_t BytesEqualTo(std::uint64_t word, unsigned char value) {
  return ZeroBytes(word ^ (kOnes * value));
}

inline std::uint64_t WordAt(std::string_view bytes, std::size_t at) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

}  // namespace byte_scan

// The first CR or LF at or after `from`, or the size.
inline std::size_t NextLineEndByte(std::string_view bytes, std::size_t from) {
  using namespace byte_scan;
  while (from + 8 <= bytes.size()) {
    std::uint64_t word = WordAt(bytes, from);
    if ((BytesEqualTo(word, '\r') | BytesEqualTo(word, '\n')) != 0) break;
    from += 8;
  }
  while (from < bytes.size() && bytes[from] != '\r' && bytes[from] != '\n') ++from;
  return from;
}

// The first byte at or after `from` that is a TAB, a NUL or 0x80 and above,
// or the size.
inline std::size_t NextNotableByte(std::string_view bytes, std::size_t from) {
  using namespace byte_scan;
  while (from + 8 <= bytes.size()) {
    std::uint64_t word = WordAt(bytes, from);
    if (((word & kHighBits) | ZeroBytes(word) | BytesEqualTo(word, '\t')) != 0) break;
    from += 8;
  }
  while (from < bytes.size()) {
    auto byte = static_cast<unsigned char>(bytes[from]);
    if (byte >= 0x80 || byte == '\t' || byte == 0) break;
    ++from;
  }
  return from;
}

}  // namespace kolt::check

#endif  // KOLT_CHECK_BYTE_SCAN_H_
