// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_BYTE_SCAN_H_
#define KOLT_CHECK_BYTE_SCAN_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolt::check {

// A scan that passes over plain text 32 bytes at a time (SSE2; a byte at a
// time elsewhere): most of a help source is printable ASCII that no check
// looks at.

namespace byte_scan {

#if defined(__SSE2__)
inline __m128i BlockAt(std::string_view bytes, std::size_t at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
}
#endif

}  // namespace byte_scan

// Bit k set where bytes[from + k], for k below 32 and inside the bytes, is
// one the source scan stops at: a control byte up to CR (NUL, TAB, LF and
// CR among them), or 0x80 and above. Read as signed, those are exactly the
// bytes below 14, so one comparison finds them.
inline std::uint32_t ScanStops32(std::string_view bytes, std::size_t from) {
  using namespace byte_scan;
#if defined(__SSE2__)
  if (from + 32 <= bytes.size()) {
    const __m128i limit = _mm_set1_epi8(14);
    auto stops = [&](std::size_t at) {
      return static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_cmplt_epi8(BlockAt(bytes, at), limit)));
    };
    return stops(from) | stops(from + 16) << 16;
  }
#endif
  std::uint32_t stops = 0;
  std::size_t end = std::min(bytes.size(), from + 32);
  for (std::size_t at = from; at < end; ++at) {
    if (static_cast<signed char>(bytes[at]) < 14) stops |= std::uint32_t{1} << (at - from);
  }
  return stops;
}

}  // namespace kolt::check

#endif  // KOLT_CHECK_BYTE_SCAN_H_
