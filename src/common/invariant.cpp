// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace kolt {

void InvariantBroken(const char* what) {
  std::fprintf(stderr, "kolt: internal fault: %s\n", what);
  std::abort();
}

}  // namespace kolt
