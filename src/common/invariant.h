// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMMON_INVARIANT_H_
#define KOLT_COMMON_INVARIANT_H_

namespace kolt {

// For what the program's own code guarantees, such as a limit its caller
// checks first: when `holds` is false the program itself is at fault, and
// the process ends at once with `what` on standard error. Nothing is
// reported to the user and nothing is cleaned up. Checked in every build,
// inline so that a check on a hot path costs one test.
[[noreturn]] void InvariantBroken(const char* what);
inline void AssertInvariant(bool holds, const char* what) {
  if (!holds) [[unlikely]]
    InvariantBroken(what);
}

}  // namespace kolt

#endif  // KOLT_COMMON_INVARIANT_H_
