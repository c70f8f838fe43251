// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_SUPPORT_ALLOCATION_FAULTS_H_
#define KOLT_TESTS_SUPPORT_ALLOCATION_FAULTS_H_

#include <cstdint>

namespace kolt::testing {

// The test binary replaces the global operator new and new[] (all their
// plain and nothrow forms). Off by default; while an AllocationFaults object
// exists, every allocation through them is counted, and the chosen one fails
// as memory exhaustion does: the throwing forms throw std::bad_alloc, the
// nothrow forms return none. The allocations after it succeed again. One
// object at a time.
class AllocationFaults {
 public:
  static constexpr std::int64_t kNone = 0;

  // Counts allocations from now on; the failingCall-th fails (kNone: none).
  explicit AllocationFaults(std::int64_t failingCall = kNone);
  ~AllocationFaults();
  AllocationFaults(const AllocationFaults&) = delete;
  AllocationFaults& operator=(const AllocationFaults&) = delete;

  // Allocations asked for since construction, the failed one included.
  std::int64_t Calls() const;
  // Whether the chosen allocation has come and failed.
  bool Failed() const;

  // While one exists, this thread's allocations are neither counted nor
  // failed: they are not the program's (a file system in memory stands in
  // for the kernel, whose memory the program never asks for).
  class Uncounted {
   public:
    Uncounted();
    ~Uncounted();
    Uncounted(const Uncounted&) = delete;
    Uncounted& operator=(const Uncounted&) = delete;
  };
};

}  // namespace kolt::testing

#endif  // KOLT_TESTS_SUPPORT_ALLOCATION_FAULTS_H_
