// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_CROSS_REF_HANDLER_H_
#define KOLT_HELPFORMAT_CROSS_REF_HANDLER_H_

#include <cstdint>

#include "stream/object_stream.h"

namespace kolt {

// Writes the reference value of one cross-reference while a topic record is
// stored: exactly 2 bytes, at the stream's position, which is the first byte
// of the stored entry. The compiler's handler writes the target's context
// number, or a placeholder that it patches once the target is defined.
class CrossRefHandler {
 public:
  virtual ~CrossRefHandler() = default;
  // refValue: the entry's RefValue, the cross-reference's number in its topic.
  virtual void WriteCrossRefValue(ObjectStream& stream, std::uint16_t refValue) = 0;
};

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_CROSS_REF_HANDLER_H_
