// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "support/allocation_faults.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace kolt::testing {
namespace {

// An allocation made inside an Uncounted scope is neither counted nor
// failed; the first one after it is the first that counts.
TEST(AllocationFaultsTest, AllocationsOutsideTheRunAreNeitherCountedNorFailed) {
  std::unique_ptr<int> inside;
  std::unique_ptr<int> outside;
  bool failed = false;
  {
    AllocationFaults faults(1);
    {
      AllocationFaults::Uncounted pause;
      inside = std::make_unique<int>(1);
    }
    EXPECT_EQ(faults.Calls(), 0);
    EXPECT_FALSE(faults.Failed());
    try {
      outside = std::make_unique<int>(2);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    EXPECT_EQ(faults.Calls(), 1);
    EXPECT_TRUE(faults.Failed());
  }
  EXPECT_NE(inside, nullptr);
  EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace kolt::testing
