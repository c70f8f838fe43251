// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_BYTE_SCAN_H_
#define KOLT_CHECK_BYTE_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolt::check {

// Scans that pass over plain text sixteen bytes at a time (SSE2; eight
// elsewhere): most of a help source is printable ASCII that no check looks
// at twice.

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

#if defined(__SSE2__)
inline __m128i BlockAt(std::string_view bytes, std::size_t at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
}

inline std::size_t FirstMarked(int mask) {
  return static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
}
#endif

}  // namespace byte_scan

// The first CR or LF at or after `from`, or the size.
inline std::size_t NextLineEndByte(std::string_view bytes, std::size_t from) {
  using namespace byte_scan;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; from + 16 <= bytes.size(); from += 16) {
    __m128i block = BlockAt(bytes, from);
    int ends =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
    if (ends != 0) return from + FirstMarked(ends);
  }
#endif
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
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i tab = _mm_set1_epi8('\t');
  for (; from + 16 <= bytes.size(); from += 16) {
    __m128i block = BlockAt(bytes, from);
    // The high bit of a byte 0x80 and above marks it by itself.
    int notable = _mm_movemask_epi8(
        _mm_or_si128(block, _mm_or_si128(_mm_cmpeq_epi8(block, zero), _mm_cmpeq_epi8(block, tab))));
    if (notable != 0) return from + FirstMarked(notable);
  }
#endif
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
