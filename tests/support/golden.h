// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_SUPPORT_GOLDEN_H_
#define KOLT_TESTS_SUPPORT_GOLDEN_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kolt::testing {

// The path of a golden file: tests/data/golden/<name>.
std::string GoldenPath(std::string_view name);

// Compares bytes with the golden file tests/data/golden/<name>, byte for
// byte; a mismatch shows where the hex dumps differ. With the environment
// variable KOLT_UPDATE_GOLDEN=1 the golden file is (re)written instead and
// the comparison passes.
::testing::AssertionResult MatchesGolden(std::string_view actual, std::string_view name);

// The lines of the two hex dumps that differ, "-" for expected and "+" for
// actual, at most `maxLines` pairs; empty when the bytes are equal.
std::string HexDiff(std::string_view expected, std::string_view actual, std::size_t maxLines = 8);

}  // namespace kolt::testing

#endif  // KOLT_TESTS_SUPPORT_GOLDEN_H_
