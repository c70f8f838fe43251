#ifndef KOLT_INSPECT_UTF8_SEQUENCE_H_
#define KOLT_INSPECT_UTF8_SEQUENCE_H_

#include <cstddef>
#include <string_view>

namespace kolt {

// The length of the well-formed UTF-8 sequence of a character of 0x80 or
// above at the start of the bytes, or 0 when they do not start with one
// (a stray continuation byte, an overlong form, a surrogate, a value beyond
// U+10FFFF, or a sequence cut short).
std::size_t Utf8SequenceLength(std::string_view bytes);

// The character a well-formed sequence encodes.
char32_t DecodeUtf8Sequence(std::string_view sequence);

}  // namespace kolt

#endif  // KOLT_INSPECT_UTF8_SEQUENCE_H_
