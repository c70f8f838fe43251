// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_LINE_SCAN_H_
#define KOLT_SOURCE_LINE_SCAN_H_

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolt {

// Where the first `lineEnd` byte or "{" stands among the first `size` bytes,
// or `size` when neither does: one pass finds both the end of a line and
// whether a mark may start before it. Sixteen bytes at a time with SSE2 (a
// byte at a time elsewhere), never reading past `size`. Meant for the first
// bytes of a line: the C library's own search is faster over long stretches.
inline std::size_t FindLineEndOrBrace(const char* bytes, std::size_t size, char lineEnd) {
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i ends = _mm_set1_epi8(lineEnd);
  const __m128i braces = _mm_set1_epi8('{');
  for (; at + 16 <= size; at += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    auto hits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(block, ends), _mm_cmpeq_epi8(block, braces))));
    if (hits != 0) return at + static_cast<std::size_t>(std::countr_zero(hits));
  }
#endif
  for (; at < size; ++at) {
    if (bytes[at] == lineEnd || bytes[at] == '{') return at;
  }
  return size;
}

}  // namespace kolt

#endif  // KOLT_SOURCE_LINE_SCAN_H_
