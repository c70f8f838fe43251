// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_MEMORY_RESERVE_H_
#define KOLT_LSP_MEMORY_RESERVE_H_

#include <cstddef>
#include <memory>
#include <new>

namespace kolt::lsp {

// Memory held back for the moment an allocation fails. That allocation may
// be one no exception can leave: freeing a JSON value allocates (the library
// flattens it onto a stack of its own), inside a destructor. So the first
// failure does not throw: the reserve is released, the allocation is tried
// again and succeeds, and the request that ran short is failed afterwards,
// where that is safe (Released() tells). A failure with the reserve already
// gone goes on as std::bad_alloc. Refill() takes the reserve back between
// messages. One at a time: it sets the process's new-handler while it lives.
class MemoryReserve {
 public:
  static constexpr std::size_t kBytes = 4u << 20;

  MemoryReserve();
  ~MemoryReserve();
  MemoryReserve(const MemoryReserve&) = delete;
  MemoryReserve& operator=(const MemoryReserve&) = delete;

  // Whether the reserve is held again; false when memory is still short.
  bool Refill();
  // Whether a reserve lives and has gone to an allocation since it was last
  // filled.
  static bool Released();

 private:
  static void OnFailedAllocation();

  std::new_handler previous_ = nullptr;
};

}  // namespace kolt::lsp

#endif  // KOLT_LSP_MEMORY_RESERVE_H_
