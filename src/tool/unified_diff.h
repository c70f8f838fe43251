// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_UNIFIED_DIFF_H_
#define KOLT_TOOL_UNIFIED_DIFF_H_

#include <string>
#include <string_view>

namespace kolt {

// A unified diff from `before` to `after` (lines ended by LF, a CR kept as
// part of its line), with three lines of context; empty when they are the
// same. The fewest lines are removed and added (where the change is
// small enough to search); hunks closer than twice the context are joined.
std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after);

}  // namespace kolt

#endif  // KOLT_TOOL_UNIFIED_DIFF_H_
