// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_FILE_FORMAT_H_
#define KOLT_HELPFORMAT_HELP_FILE_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Where each byte of a compiled help file lies, in the one place that both the
// writer and the reader take it from. Every number is little-endian and
// fields follow one another without padding.
//
//   offset 0   header: magic "FBHF", size (file length less 8), index position
//   offset 12  topic records, one after another
//   index pos  the index record, directly after the last topic record
namespace kolt {

inline constexpr std::array<unsigned char, 4> kHeaderMagic = {0x46, 0x42, 0x48, 0x46};
inline constexpr std::int32_t kHeaderLength = 12;
inline constexpr std::int32_t kHeaderSizeOffset = 4;
inline constexpr std::int32_t kHeaderIndexPositionOffset = 8;
// The header's size field counts the bytes after it.
inline constexpr std::int32_t kHeaderSizeBias = 8;
inline constexpr std::int32_t kFirstTopicPosition = kHeaderLength;

// Every record begins with the 16-bit identifier of its stored type.
inline constexpr std::uint16_t kTopicTypeId = 10000;
inline constexpr std::uint16_t kIndexTypeId = 10001;

// Topic record: paragraph count (16), paragraph entries, cross-reference
// count (16), cross-reference entries. A paragraph entry is its size (16),
// its wrap flag (8) and its text.
inline constexpr std::size_t kParagraphEntryHeadLength = 3;
inline constexpr std::uint8_t kWrappedFlag = 1;
inline constexpr std::uint8_t kUnwrappedFlag = 0;
// A cross-reference entry: reference value (16), offset (16), length (8).
inline constexpr std::size_t kCrossRefEntryLength = 5;
inline constexpr std::size_t kCrossRefValueLength = 2;

// Index record: used count (16), capacity (16), then all capacity context
// numbers (16 each), then all capacity positions (32 each).
inline constexpr std::size_t kIndexRecordHeadLength = 4;
inline constexpr std::size_t kIndexSlotLength = 2 + 4;
inline constexpr std::uint16_t kUnusedContextNumber = 0xFFFF;
inline constexpr std::int32_t kUnusedPosition = -1;

// The extension of a help file, as kolt names its files.
inline constexpr std::string_view kHelpFileExtension = ".HLP";

// The placeholder reference value of a target that is not defined.
inline constexpr std::uint16_t kUndefinedRefValue = 0xFFFF;

// Every block that is allocated, read or written is at most 65535 bytes, so
// the tables and arrays are bounded: 65535 div 5 cross-references, and the
// largest multiple of 10 slots whose positions fit (4 bytes a slot). The
// stored paragraph count is signed.
inline constexpr std::int16_t kMaxCrossRefs = 65535 / kCrossRefEntryLength;
inline constexpr std::int16_t kMaxParagraphs = 32767;
inline constexpr std::size_t kMaxParagraphLength = 65535;
inline constexpr std::uint16_t kIndexCapacityStep = 10;
inline constexpr std::uint16_t kMaxIndexCapacity = 16380;
// An index always keeps one slot unused.
inline constexpr std::uint16_t kMaxIndexEntries = kMaxIndexCapacity - 1;

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_FILE_FORMAT_H_
