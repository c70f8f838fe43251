// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "support/allocation_faults.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace kolt::testing {
namespace {

// Plain atomics: they are ready before any static constructor allocates, and
// the replaced operators may be called from any thread.
std::atomic<bool> armed{false};
std::atomic<std::int64_t> calls{0};
std::atomic<std::int64_t> failingCall{AllocationFaults::kNone};
std::atomic<bool> failed{false};
// How many Uncounted scopes this thread is in.
thread_local int uncounted = 0;

// Counts the allocation while armed; true when it is the one to fail.
bool ShouldFail() {
  if (!armed.load(std::memory_order_relaxed) || uncounted > 0) return false;
  std::int64_t call = calls.fetch_add(1, std::memory_order_relaxed) + 1;
  if (call != failingCall.load(std::memory_order_relaxed)) return false;
  failed.store(true, std::memory_order_relaxed);
  return true;
}

void* Allocate(std::size_t size) {
  // malloc(0) may give none; a C++ allocation of 0 bytes must not.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  if (ShouldFail()) throw std::bad_alloc();
  void* memory = Allocate(size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void* AllocateOrNone(std::size_t size) noexcept {
  if (ShouldFail()) return nullptr;
  return Allocate(size);
}

}  // namespace

AllocationFaults::AllocationFaults(std::int64_t failingCallNumber) {
  if (armed.exchange(true)) {
    std::fputs("AllocationFaults: only one at a time\n", stderr);
    std::abort();
  }
  calls = 0;
  failed = false;
  failingCall = failingCallNumber;
}

AllocationFaults::~AllocationFaults() {
  armed = false;
}

std::int64_t AllocationFaults::Calls() const {
  return calls;
}

bool AllocationFaults::Failed() const {
  return failed;
}

AllocationFaults::Uncounted::Uncounted() {
  ++uncounted;
}

AllocationFaults::Uncounted::~Uncounted() {
  --uncounted;
}

}  // namespace kolt::testing

// The replacements themselves: global, as the language requires.
void* operator new(std::size_t size) {
  return kolt::testing::AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return kolt::testing::AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return kolt::testing::AllocateOrNone(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return kolt::testing::AllocateOrNone(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
