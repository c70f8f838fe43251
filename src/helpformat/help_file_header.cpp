// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_file_header.h"

#include <algorithm>

#include "common/little_endian.h"

namespace kolt {

// Lays out the 12 header bytes from values the caller has already worked out, and recognises a
// help file by its first four bytes.
std::array<unsigned char, kHeaderLength> EncodeHeader(const HelpFileHeader& header) {
  std::array<unsigned char, kHeaderLength> bytes{};
  std::copy(kHeaderMagic.begin(), kHeaderMagic.end(), bytes.begin());
  EncodeFixed32(&bytes[kHeaderSizeOffset], static_cast<std::uint32_t>(header.Size));
  EncodeFixed32(&bytes[kHeaderIndexPositionOffset],
                static_cast<std::uint32_t>(header.IndexPosition));
  return bytes;
}

bool StartsWithMagic(ObjectStream& stream) {
  stream.Seek(0);
  std::array<unsigned char, kHeaderMagic.size()> first{};
  // A stream of 4 bytes or fewer is not read, so first stays zero and cannot equal the magic.
  if (stream.Size() > static_cast<std::int32_t>(first.size()))
    stream.Read(first.data(), first.size());
  return first == kHeaderMagic;
}

}  // namespace kolt
