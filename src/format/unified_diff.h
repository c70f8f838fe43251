// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_FORMAT_UNIFIED_DIFF_H_
#define KOLT_FORMAT_UNIFIED_DIFF_H_

#include <string>
#include <string_view>

namespace kolt {

// A unified diff from `before` to `after` (lines ended by LF, a CR kept as
// part of its line), with three lines of context; empty when they are the
// same. The lines that differ are found between the longest common start
// and end, as one hunk.
std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after);

}  // namespace kolt

#endif  // KOLT_FORMAT_UNIFIED_DIFF_H_
