// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_CROSS_REF_HOOK_H_
#define KOLT_HELPFORMAT_CROSS_REF_HOOK_H_

#include <cstdint>

#include "stream/object_stream.h"

namespace kolt {

// Writes the reference value of one cross-reference while a topic is being
// stored: exactly 2 bytes, at the stream's position, which is the first byte
// of the stored entry. The compiler's handler writes the target's context
// number, or a placeholder that it patches once the target is defined.
class CrossRefHandler {
 public:
  virtual ~CrossRefHandler() = default;
  virtual void WriteCrossRefValue(ObjectStream& stream, std::uint16_t refValue) = 0;
};

// The handler that does nothing. A topic compares the current hook with it,
// by identity, to tell that no handler is assigned; it then stores the
// reference values as they stand.
CrossRefHandler& NoCrossRefHook();

// The process-wide hook that every topic's store routine consults;
// NoCrossRefHook until a handler is set. The handler must outlive its use.
CrossRefHandler& CrossRefHook();
void SetCrossRefHook(CrossRefHandler& handler);

// Sets a handler for the lifetime of the object and then puts the previous
// one back, so that one user of the hook cannot leak into the next.
class ScopedCrossRefHook {
 public:
  explicit ScopedCrossRefHook(CrossRefHandler& handler) : previous_(CrossRefHook()) {
    SetCrossRefHook(handler);
  }
  ~ScopedCrossRefHook() { SetCrossRefHook(previous_); }
  ScopedCrossRefHook(const ScopedCrossRefHook&) = delete;
  ScopedCrossRefHook& operator=(const ScopedCrossRefHook&) = delete;

 private:
  CrossRefHandler& previous_;
};

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_CROSS_REF_HOOK_H_
