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

bool& Living() {
  static bool living = false;
  return living;
}

}  // namespace

MemoryReserve::MemoryReserve() {
  Held() = std::make_unique_for_overwrite<char[]>(kBytes);
  previous_ = std::set_new_handler(&OnFailedAllocation);
  Living() = true;
}

MemoryReserve::~MemoryReserve() {
  std::set_new_handler(previous_);
  Held().reset();
  Living() = false;
}

bool MemoryReserve::Refill() {
  if (!Held()) Held().reset(new (std::nothrow) char[kBytes]);
  return Held() != nullptr;
}

bool MemoryReserve::Released() {
  return Living() && !Held();
}

void MemoryReserve::OnFailedAllocation() {
  // Returning makes operator new try again, now with the reserve's room.
  if (Held()) {
    Held().reset();
    return;
  }
  throw std::bad_alloc();
}

}  // namespace kolt::lsp
