// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_MEMORY_RESERVE_H_
#define KOLT_LSP_MEMORY_RESERVE_H_

#include <cstddef>
#include <memory>
#include <new>

namespace kolt::lsp {

// Memory held back for the moment an allocation fails. Freeing a JSON
// value allocates (the library flattens it onto a stack of its own), and
// that happens while a failed request unwinds, where a second failure ends
// the program. So when an allocation fails, the reserve is released first
// and the failure goes on as std::bad_alloc, with room for the unwinding.
// Refill() takes the reserve back between messages. One at a time: it sets
// the process's new-handler while it lives.
class MemoryReserve {
 public:
  static constexpr std::size_t kBytes = 4u << 20;

  MemoryReserve();
  ~MemoryReserve();
  MemoryReserve(const MemoryReserve&) = delete;
  MemoryReserve& operator=(const MemoryReserve&) = delete;

  // Whether the reserve is held again; false when memory is still short.
  bool Refill();

 private:
  static void OnFailedAllocation();

  std::new_handler previous_ = nullptr;
};

}  // namespace kolt::lsp

#endif  // KOLT_LSP_MEMORY_RESERVE_H_
