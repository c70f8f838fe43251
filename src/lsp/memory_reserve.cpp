// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/memory_reserve.h"

namespace kolt::lsp {
namespace {

// The new-handler has no argument, so the reserve it releases is the one
// of the process.
std::unique_ptr<char[]>& Held() {
  static std::unique_ptr<char[]> held;
  return held;
}

}  // namespace

MemoryReserve::MemoryReserve() {
  Held() = std::make_unique_for_overwrite<char[]>(kBytes);
  previous_ = std::set_new_handler(&OnFailedAllocation);
}

MemoryReserve::~MemoryReserve() {
  std::set_new_handler(previous_);
  Held().reset();
}

bool MemoryReserve::Refill() {
  if (!Held()) Held().reset(new (std::nothrow) char[kBytes]);
  return Held() != nullptr;
}

void MemoryReserve::OnFailedAllocation() {
  // Without the handler, operator new throws std::bad_alloc; the failed
  // allocation is not tried again, whatever the reserve frees.
  Held().reset();
  throw std::bad_alloc();
}

}  // namespace kolt::lsp
