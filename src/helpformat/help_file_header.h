// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_FILE_HEADER_H_
#define KOLT_HELPFORMAT_HELP_FILE_HEADER_H_

#include <array>
#include <cstdint>

#include "helpformat/help_file_format.h"
#include "stream/object_stream.h"

namespace kolt {

// The two numbers of the 12-byte header that follow the magic.
struct HelpFileHeader {
  std::int32_t Size = 0;           // the file's length less 8
  std::int32_t IndexPosition = 0;  // offset of the index record
};

std::array<unsigned char, kHeaderLength> EncodeHeader(const HelpFileHeader& header);

// Whether the stream holds a help file: it is longer than 4 bytes and begins
// with the magic. Seeks to 0 first; a shorter file is never one.
bool StartsWithMagic(ObjectStream& stream);

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_FILE_HEADER_H_
